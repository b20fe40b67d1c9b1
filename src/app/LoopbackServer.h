#pragma once
// A very small HTTP/1.1 server on 127.0.0.1 for demonstrations: fixed replies from memory, one
// connection at a time, closed after each reply. Not for anything that faces a network.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ostrel {

class LoopbackServer {
 public:
  ~LoopbackServer() { Stop(); }
  // Answers GET and POST at `path` (exact, or any path ending in it when `suffix`) with `body`.
  void Serve(std::string path, std::string body, std::string contentType, bool suffix = false);
  // Binds a free port and starts answering on a thread; false (with a log line) when it cannot.
  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  struct Reply {
    std::string body, contentType;
    bool suffix = false;
  };
  void Run();
  void Answer(int fd);
  const Reply* Find(const std::string& path) const;

  std::map<std::string, Reply> replies_;
  mutable std::mutex mutex_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace ostrel
