#pragma once
// A small HTTP server of the test's own on 127.0.0.1: it answers GET
// requests by path from canned answers, one connection at a time, and can
// send slowly, announce a length it does not keep, or never answer.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <winsock2.h>

namespace zelkora::testing {

struct CannedAnswer {
  int status = 200;
  std::string body;
  // The Content-Length sent; unset: the body's size.
  std::optional<std::size_t> announcedLength;
  // Sent in blocks of this many bytes with `pause` between them.
  std::size_t block = 10240;
  std::chrono::milliseconds pause{0};
  // Takes the request and never answers.
  bool silent = false;
};

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:<port>".
  std::u16string Base() const;
  // Answers requests for `path` (with its query) with `answer`; other paths
  // get 404.
  void Serve(const std::string& path, CannedAnswer answer);
  // The paths asked for so far, in order.
  std::vector<std::string> Requests() const;

 private:
  void Run();
  void Answer(SOCKET client);

  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  std::vector<std::string> requests_;
  std::vector<SOCKET> silent_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zelkora::testing
