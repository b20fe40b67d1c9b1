/*
 * Serve fills a table of replies, and a thread started by Start accepts one connection after
 * another and answers each from that table. The table is shared between the caller's thread and
 * the server's, so both take mutex_ around it, and replies can be added while the server runs. The
 * request's method is not looked at; only its path picks the reply, and an unknown path gets a
 * 404.
 */
#include "app/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/App.h"

namespace ostrel {

namespace {
constexpr size_t kMaxRequestBytes = 64 * 1024;

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error return; otherwise SIGPIPE could end the whole program.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}
}  // namespace

void LoopbackServer::Serve(std::string path, std::string body, std::string contentType, bool suffix) {
  std::lock_guard lock(mutex_);
  replies_[std::move(path)] = {std::move(body), std::move(contentType), suffix};
}

bool LoopbackServer::Start() {
#ifdef __EMSCRIPTEN__
  // A page cannot take connections: the demo's services need the desktop program.
  Log::Error("loopback server: a browser page cannot listen for connections");
  return false;
#endif
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port stays 0, so the system picks a free port, and getsockname reads back which one.
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    Log::Error(std::string("loopback server: cannot listen: ") + std::strerror(errno));
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void LoopbackServer::Stop() {
  stopping_ = true;
  // The join comes before the close so that the thread never polls a closed descriptor. The two
  // guards let the destructor follow an explicit Stop.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void LoopbackServer::Run() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 100 ms timeout lets an idle thread notice stopping_.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    Answer(fd);
    ::close(fd);
  }
}

// The caller must hold mutex_ for as long as it uses the result, which points into the table. An
// exact path wins; among suffix replies the first in key order does, not the longest.
const LoopbackServer::Reply* LoopbackServer::Find(const std::string& path) const {
  if (auto it = replies_.find(path); it != replies_.end()) return &it->second;
  for (const auto& [key, reply] : replies_)
    if (reply.suffix && path.size() >= key.size() &&
        path.compare(path.size() - key.size(), key.size(), key) == 0)
      return &reply;
  return nullptr;
}

void LoopbackServer::Answer(int fd) {
  // Reads the head (and a small body, which no reply depends on) with a short deadline.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Drain a small body so closing does not reset the connection under the reply.
  const size_t head = request.find("\r\n\r\n") + 4;
  if (const size_t at = request.find("\r\nContent-Length:"); at != std::string::npos && at < head) {
    // 17 is the length of the searched text with its line break and colon; strtoul skips the blank
    // after it.
    const size_t want = std::strtoul(request.c_str() + at + 17, nullptr, 10);
    while (want < kMaxRequestBytes && request.size() - head < want) {
      pollfd p{fd, POLLIN, 0};
      // A body that stalls still gets its reply, unlike a stalled head.
      if (::poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
  }
  const size_t space = request.find(' ');
  const size_t end = request.find(' ', space + 1);
  if (space == std::string::npos || end == std::string::npos) return;
  std::string path = request.substr(space + 1, end - space - 1);
  // The query plays no part in the lookup: "/ad?id=5" is found as "/ad".
  if (const size_t query = path.find('?'); query != std::string::npos) path.resize(query);

  std::string status = "404 Not Found", body = "not found", type = "text/plain";
  {
    // The reply is copied under the lock and sent after it, so a slow client does not hold up
    // Serve.
    std::lock_guard lock(mutex_);
    if (const Reply* reply = Find(path)) {
      status = "200 OK";
      body = reply->body;
      type = reply->contentType;
    }
  }
  SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace ostrel
