#pragma once
// The system's internet functions (WinInet) for fetching one address.
// Vocabulary: a session is the program's use of the functions (its agent
// name, the system's proxy settings); a connection is one server of it; a
// request is one GET on that. All three are owned by an InternetRequest and
// closed with it.
// Failures throw InternetError; the caller checks the address first.
#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace zelkora::platform {

class InternetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleCloser>;

class InternetRequest {
 public:
  // Opens `address` fresh from the server, never from the cache, without
  // following redirects; connecting, sending and each wait for data end
  // after `timeout`. Only an answer with status 200 is taken.
  InternetRequest(std::u16string_view agent, std::u16string_view address, std::chrono::milliseconds timeout);

  // Reads up to `buffer.size()` bytes of the answer, as many as have arrived;
  // 0 at its end.
  [[nodiscard]] std::size_t Read(std::span<char> buffer);

 private:
  InternetHandle session_;
  InternetHandle connection_;
  InternetHandle request_;
};

// The whole answer at `address`. An answer of more than `limit` bytes is an
// InternetError: it is never read whole into memory.
[[nodiscard]] std::string FetchText(std::u16string_view agent, std::u16string_view address, std::size_t limit,
                                    std::chrono::milliseconds timeout);

}  // namespace zelkora::platform
