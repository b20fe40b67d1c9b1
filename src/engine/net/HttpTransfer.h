#pragma once
// The libcurl side of one request: its easy handle, the buffers libcurl reads from, and the
// temporary file of a download. Engine-internal.
#include <curl/curl.h>

#include <cstdio>
#include <string>

#include "platform/Http.h"

namespace ostrel {

struct HttpTransfer {
  HttpRequest* request = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  FILE* file = nullptr;
  std::string tempPath;
  uint64_t maxBodyBytes = 0;
  bool bodyTooLarge = false;
  bool writeFailed = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  // Cleans up the easy handle (already out of the multi handle) and removes a leftover temporary file.
  ~HttpTransfer();

  // Builds the easy handle for `request`; false with `error` set when it cannot start.
  bool Setup(HttpRequest& request, const HttpOptions& options, bool post, std::string* error);
  // Completes the request from libcurl's result code.
  void Finish(CURLcode code);
  // Closes and removes the temporary file of a download.
  void DiscardFile();

  // libcurl callbacks; `user` is the transfer. They must not throw.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
};

}  // namespace ostrel
