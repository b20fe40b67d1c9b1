#pragma once
// Drives every HTTP request on one libcurl multi handle. It registers itself with the world on
// first use, so the frame loop polls it at the start of every frame. Engine-internal.
#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Http.h"

namespace ostrel {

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
  int ActiveCount() const { return static_cast<int>(active_.size()); }
  // Queues the request's completion handlers for the next Poll.
  void Notify(HttpRequest& request);

  std::map<std::string, std::string, std::less<>> serviceBases;

  void BeginFrame() override { Poll(); }

 private:
  HttpDriver();
  void Complete(size_t activeIndex, CURLcode code);
  void DeliverNotifications();
  HttpHandle FindActive(const HttpRequest& request) const;

  CURLM* multi_ = nullptr;
  std::vector<HttpHandle> active_;
  std::vector<HttpHandle> notify_;
};

}  // namespace ostrel
