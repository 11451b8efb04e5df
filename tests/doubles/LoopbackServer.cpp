#include "doubles/LoopbackServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace zelkora::testing {
namespace {

struct WinsockUser {
  WinsockUser() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
  }
  ~WinsockUser() { WSACleanup(); }
};

bool SendAll(SOCKET socket, const char* data, std::size_t size) {
  while (size > 0) {
    const int sent = send(socket, data, static_cast<int>(size), 0);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  static WinsockUser winsock;
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener_);
    throw std::runtime_error("the test server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const SOCKET client : silent_) closesocket(client);
    silent_.clear();
  }
  closesocket(listener_);
  thread_.join();
}

std::u16string LoopbackServer::Base() const {
  std::u16string base = u"http://127.0.0.1:";
  for (const char c : std::to_string(port_)) base += static_cast<char16_t>(c);
  return base;
}

void LoopbackServer::Serve(const std::string& path, CannedAnswer answer) {
  const std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::vector<std::string> LoopbackServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Run() {
  for (;;) {
    const SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    Answer(client);
  }
}

void LoopbackServer::Answer(SOCKET client) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const int received = recv(client, buffer, sizeof(buffer), 0);
    if (received <= 0) break;
    request.append(buffer, static_cast<std::size_t>(received));
  }
  // "GET <path> HTTP/1.1"
  const std::size_t start = request.find(' ');
  const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  const std::string path = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
  CannedAnswer answer;
  answer.status = 404;
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(path);
    if (const auto found = answers_.find(path); found != answers_.end()) answer = found->second;
    if (answer.silent && !stopping_) {
      silent_.push_back(client);
      return;
    }
  }
  const std::size_t length = answer.announcedLength.value_or(answer.body.size());
  const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Canned\r\nContent-Type: " +
                           "application/octet-stream\r\nContent-Length: " + std::to_string(length) +
                           "\r\nConnection: close\r\n\r\n";
  if (SendAll(client, head.data(), head.size())) {
    for (std::size_t sent = 0; sent < answer.body.size(); sent += answer.block) {
      {
        const std::lock_guard lock(mutex_);
        if (stopping_) break;
      }
      const std::size_t size = std::min(answer.block, answer.body.size() - sent);
      if (!SendAll(client, answer.body.data() + sent, size)) break;
      if (answer.pause.count() > 0) std::this_thread::sleep_for(answer.pause);
    }
  }
  shutdown(client, SD_SEND);
  closesocket(client);
}

}  // namespace zelkora::testing
