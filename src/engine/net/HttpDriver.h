#pragma once
// Drives every HTTP request: a network thread runs them all on one libcurl multi handle, and the
// main thread's Poll takes the finished ones back and completes them. It registers itself with the
// world on first use, so the frame loop polls it at the start of every frame. Engine-internal.
// In the browser, fetch moves the requests on instead: engine/web/WebHttp.h.
#ifdef __EMSCRIPTEN__
#include "engine/web/WebHttp.h"
#else
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/CurlApi.h"
#include "platform/Http.h"

namespace ostrel {

class HttpDriver : public EngineSystem {
 public:
  static HttpDriver& Get();
  ~HttpDriver() override;

  // Main thread, all of them.
  HttpHandle Start(std::string url, std::string path, const std::string* postBody,
                   const HttpOptions& options);
  void Poll();
  void Cancel(HttpRequest& request);
  void CancelAll();
  void Shutdown();
  int ActiveCount() const { return std::ssize(active_); }
  // Queues the request's completion handlers for the next Poll.
  void Notify(HttpRequest& request);

  std::map<std::string, std::string, std::less<> > serviceBases;

  void BeginFrame() override { Poll(); }

 private:
  using TransferPtr = std::shared_ptr<HttpTransfer>;
  HttpDriver();
  void DeliverNotifications();
  HttpHandle FindActive(const HttpRequest& request) const;
  void StartThread();
  void StopThread();
  // The network thread: adds and removes transfers as asked, moves them on, settles the finished.
  void Run();
  void Finish(TransferPtr transfer, CURLcode code);

  // Main thread.
  std::vector<HttpHandle> active_;
  std::vector<HttpHandle> notify_;

  // Shared with the network thread, under `mutex_`.
  std::mutex mutex_;
  std::vector<TransferPtr> incoming_;
  std::vector<TransferPtr> withdrawn_;
  std::vector<TransferPtr> finished_;
  bool stop_ = false;

  // The network thread's own; `multi_` is only woken from the main thread.
  CURLM* multi_ = nullptr;
  std::vector<TransferPtr> running_;
  std::thread thread_;
};

}  // namespace ostrel

#endif  // __EMSCRIPTEN__
