#pragma once
// Drives every HTTP request: keeps the requests in progress, completes the finished ones in the
// main thread's Poll and runs their handlers there. It registers itself with the world on first
// use, so the frame loop polls it at the start of every frame. Engine-internal.
// The transport is the build's backend: libcurl on a network thread of its own on the desktop
// (HttpDriverCurl.cpp), the page's fetch in the browser (engine/web/WebHttp.cpp).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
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
  struct Backend;
  HttpDriver();
  void DeliverNotifications();
  HttpHandle FindActive(const HttpRequest& request) const;
  // Drops every request's transfer at exit, running no handlers.
  void Forget();

  // The backend's part. Starts the transfer of `request` (its address and file set) into
  // `request.transfer_`; false, with `error` set when it can say why, when it cannot start.
  bool StartTransfer(HttpRequest& request, const std::string* postBody, const HttpOptions& options,
                     std::string* error);
  // Takes in what finished since the last Poll.
  void CollectFinished();
  // True when the request's transfer is over, its result moved into the request; otherwise its
  // progress is brought up to date.
  bool FinishTransfer(HttpRequest& request);
  // Stops a cancelled request's transfer; the request lets go of it next.
  void Withdraw(HttpRequest& request);
  // Once nothing is in progress: stops what runs beside the main thread.
  void StopTransfers();

  std::vector<HttpHandle> active_;
  std::vector<HttpHandle> notify_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace ostrel
