#include "platform/Internet.h"

#include <algorithm>
#include <array>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw InternetError(std::string(what) + ": error " + std::to_string(GetLastError()));
}

void SetTimeouts(HINTERNET handle, std::chrono::milliseconds timeout, bool connecting) {
  DWORD milliseconds = static_cast<DWORD>(timeout.count());
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    if (option == INTERNET_OPTION_CONNECT_TIMEOUT && !connecting) continue;
    if (!InternetSetOptionW(handle, option, &milliseconds, sizeof(milliseconds))) Fail("Setting a time limit failed");
  }
}

struct AddressParts {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;  // path and query
  bool secure = false;
};

AddressParts Split(std::u16string_view address) {
  const std::wstring wide = ToWide(address);
  std::array<wchar_t, 256> host{};
  std::array<wchar_t, 2048> path{};
  std::array<wchar_t, 2048> query{};
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = query.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(query.size());
  if (!InternetCrackUrlW(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) Fail("The address is not valid");
  AddressParts split;
  split.host = host.data();
  split.port = parts.nPort;
  split.object = std::wstring(path.data()) + query.data();
  if (split.object.empty()) split.object = L"/";
  split.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return split;
}

}  // namespace

InternetRequest::InternetRequest(std::u16string_view agent, std::u16string_view address,
                                 std::chrono::milliseconds timeout) {
  const AddressParts parts = Split(address);
  session_.reset(InternetOpenW(ToWide(agent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session_) Fail("The internet functions could not start");
  SetTimeouts(session_.get(), timeout, true);
  connection_.reset(
      InternetConnectW(session_.get(), parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection_) Fail("The server could not be reached");
  // A redirect could lead anywhere, plain HTTP included: the address the
  // caller checked is the only one fetched.
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                      INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                      (parts.secure ? INTERNET_FLAG_SECURE : 0);
  request_.reset(HttpOpenRequestW(connection_.get(), L"GET", parts.object.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request_) Fail("The request could not be made");
  // Set on the request itself too: not every implementation passes the
  // session's limits down.
  SetTimeouts(request_.get(), timeout, false);
  if (!HttpSendRequestW(request_.get(), nullptr, 0, nullptr, 0)) Fail("The server did not answer");
  DWORD status = 0;
  DWORD statusSize = sizeof(status);
  if (!HttpQueryInfoW(request_.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                      nullptr)) {
    Fail("The server's answer has no status");
  }
  if (status != 200) throw InternetError("The server answered with status " + std::to_string(status));
}

std::size_t InternetRequest::Read(std::span<char> buffer) {
  // A read waits until it has filled its whole buffer, so a slow answer
  // would show no progress and could not be stopped in between: ask first
  // what has arrived, and read only that.
  DWORD available = 0;
  if (!InternetQueryDataAvailable(request_.get(), &available, 0, 0)) Fail("Reading from the server failed");
  if (available == 0) return 0;
  DWORD read = 0;
  const DWORD wanted = std::min(available, static_cast<DWORD>(buffer.size()));
  if (!InternetReadFile(request_.get(), buffer.data(), wanted, &read)) {
    Fail("Reading from the server failed");
  }
  return read;
}

std::string FetchText(std::u16string_view agent, std::u16string_view address, std::size_t limit,
                      std::chrono::milliseconds timeout) {
  InternetRequest request(agent, address, timeout);
  std::string text;
  std::array<char, 4096> block{};
  for (;;) {
    const std::size_t read = request.Read(block);
    if (read == 0) return text;
    if (read > limit - text.size()) throw InternetError("The server's answer is too long");
    text.append(block.data(), read);
  }
}

}  // namespace zelkora::platform
