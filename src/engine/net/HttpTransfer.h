#pragma once
// The libcurl side of one request: its easy handle, the buffers libcurl reads from, and the
// temporary file of a download. The main thread builds it and hands it to the network thread,
// which alone touches it while it runs and settles it when it ends (file flushed, body parsed);
// the main thread reads the result only after it was handed back. Engine-internal.
// The desktop build's only (in the browser a transfer is a fetch of the page: engine/web/WebHttp.cpp).
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/CurlApi.h"
#include "platform/Http.h"
#include "platform/Json.h"

namespace ostrel {

struct HttpTransfer {
  // Set up by the main thread before the network thread sees the transfer.
  std::string url;
  std::string filePath;
  std::string postBody;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  FILE* file = nullptr;
  std::string tempPath;
  std::string partPath;  // the same name, never cleared: the main thread removes it on cancel
  uint64_t maxBodyBytes = 0;
  bool parseJson = false;
  std::function<std::shared_ptr<void>(const Json&)> readJson;

  // Written by the network thread while the transfer runs.
  std::string statusLine;
  std::vector<std::pair<std::string, std::string> > replyHeaders;
  std::string body;
  std::optional<Json> json;
  std::shared_ptr<void> jsonValue;
  std::string jsonError;
  long status = 0;
  CURLcode code = CURLE_OK;
  bool bodyTooLarge = false;
  bool tooMuchInFlight = false;
  bool writeFailed = false;
  bool fileFlushFailed = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Read by the main thread while the transfer runs, for progress.
  std::atomic<uint64_t> bytesReceived{0};
  std::atomic<int64_t> expectedBytes{-1};

  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  // Cleans up the easy handle (already out of the multi handle) and removes a leftover temporary file.
  ~HttpTransfer();

  // Main thread: builds the easy handle; false with `error` set when it cannot start.
  bool Setup(const HttpOptions& options, bool post, std::string* error);
  // Network thread, once libcurl is done with it: closes and syncs the file, parses the body.
  void Settle(CURLcode result);
  // Main thread, after Settle: moves the result into `request` and puts a download in place.
  void Deliver(HttpRequest& request);
  // Closes and removes the temporary file of a download.
  void DiscardFile();
  // Bytes of reply bodies held in memory by transfers that have not been handed back yet.
  static uint64_t BytesInFlight();

  // libcurl callbacks; `user` is the transfer. They must not throw.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);

 private:
  bool ErrorReply() const;
  void ReleaseBudget();
  uint64_t charged_ = 0;  // bytes of `body` counted in the shared budget
};

}  // namespace ostrel
