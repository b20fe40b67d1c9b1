#pragma once
// The browser's side of HTTP: every request is a fetch the page runs; the main thread's Poll,
// once per frame, reads how far each one got and completes the finished ones. No threads: the
// browser moves the transfers on between frames. Engine-internal.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Http.h"
#include "platform/Json.h"

namespace ostrel {

// One fetch in progress, known to the page by `id`.
struct HttpTransfer {
  int id = 0;
  uint64_t maxBodyBytes = 0;
  bool parseJson = false;
  std::function<std::shared_ptr<void>(const Json&)> readJson;

  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  // Aborts the fetch when it still runs and lets the page drop what it holds of it.
  ~HttpTransfer();

  // Moves the finished fetch's result into `request`: status, headers, body (or the file put
  // in place), the parsed reply.
  void Deliver(HttpRequest& request);
};

class HttpDriver : public EngineSystem {
 public:
  static HttpDriver& Get();
  ~HttpDriver() override;

  HttpHandle Start(std::string url, std::string path, const std::string* postBody,
                   const HttpOptions& options);
  void Poll();
  void Cancel(HttpRequest& request);
  void CancelAll();
  void Shutdown();
  int ActiveCount() const { return std::ssize(active_); }
  // Queues the request's completion handlers for the next Poll.
  void Notify(HttpRequest& request);

  std::map<std::string, std::string, std::less<>> serviceBases;

  void BeginFrame() override { Poll(); }

 private:
  HttpDriver() = default;
  void DeliverNotifications();

  std::vector<HttpHandle> active_;
  std::vector<HttpHandle> notify_;
  int nextId_ = 1;
};

}  // namespace ostrel
