// The desktop transport: a network thread runs every transfer on one libcurl multi handle; the
// main thread hands it new and withdrawn transfers and takes the finished ones back in its Poll.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/net/CurlApi.h"
#include "engine/net/HttpDriver.h"
#include "engine/net/HttpTransfer.h"

namespace ostrel {

struct HttpDriver::Backend {
  using TransferPtr = std::shared_ptr<HttpTransfer>;

  void StartThread();
  void StopThread();
  // The network thread: adds and removes transfers as asked, moves them on, settles the finished.
  void Run();
  void Finish(TransferPtr transfer, CURLcode code);

  // Main thread: the finished transfers of this Poll.
  std::vector<TransferPtr> ready;

  // Shared with the network thread, under `mutex`.
  std::mutex mutex;
  std::vector<TransferPtr> incoming;
  std::vector<TransferPtr> withdrawn;
  std::vector<TransferPtr> finished;
  bool stop = false;

  // The network thread's own; `multi` is only woken from the main thread.
  CURLM* multi = nullptr;
  std::vector<TransferPtr> running;
  std::thread thread;
};

// libcurl is opened, and set up, by the first request (engine/net/CurlApi.h).
HttpDriver::HttpDriver() : backend_(std::make_unique<Backend>()) {}

HttpDriver::~HttpDriver() {
  // At process exit: drop transfers and their temporary files; no handlers run any more.
  backend_->StopThread();
  Forget();
}

void HttpDriver::Backend::StartThread() {
  if (thread.joinable()) return;
  multi = LoadCurl() ? Curl().curl_multi_init() : nullptr;
  if (!multi) return;
  stop = false;
  thread = std::thread([this] { Run(); });
}

void HttpDriver::Backend::StopThread() {
  if (!thread.joinable()) return;
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  Curl().curl_multi_wakeup(multi);
  thread.join();
  Curl().curl_multi_cleanup(multi);
  multi = nullptr;
  incoming.clear();
  withdrawn.clear();
  finished.clear();
  ready.clear();
}

void HttpDriver::Backend::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      for (TransferPtr& t : incoming) {
        if (Curl().curl_multi_add_handle(multi, t->easy) == CURLM_OK) {
          running.push_back(std::move(t));
        } else {
          t->Settle(CURLE_FAILED_INIT);
          finished.push_back(std::move(t));
        }
      }
      incoming.clear();
      for (const TransferPtr& t : withdrawn) {
        auto it = std::find(running.begin(), running.end(), t);
        if (it == running.end()) continue;
        Curl().curl_multi_remove_handle(multi, t->easy);
        running.erase(it);
      }
      withdrawn.clear();  // a withdrawn transfer ends with the last share of it
    }
    int stillRunning = 0;
    Curl().curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = Curl().curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [msg](const TransferPtr& t) { return t->easy == msg->easy_handle; });
      if (it == running.end()) continue;
      TransferPtr t = std::move(*it);
      running.erase(it);
      Curl().curl_multi_remove_handle(multi, t->easy);
      Finish(std::move(t), msg->data.result);
    }
    // Sleeps until a socket is ready, a timer of libcurl is due, or the main thread wakes it.
    Curl().curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (const TransferPtr& t : running) Curl().curl_multi_remove_handle(multi, t->easy);
  running.clear();
}

void HttpDriver::Backend::Finish(TransferPtr transfer, CURLcode code) {
  transfer->Settle(code);
  std::lock_guard lock(mutex);
  finished.push_back(std::move(transfer));
}

bool HttpDriver::StartTransfer(HttpRequest& r, const std::string* postBody, const HttpOptions& options,
                               std::string* error) {
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = r.url_;
  transfer->filePath = r.filePath_;
  if (postBody) transfer->postBody = *postBody;
  Backend& b = *backend_;
  b.StartThread();
  if (!b.multi || !transfer->Setup(options, postBody != nullptr, error)) return false;
  r.transfer_ = transfer;
  {
    std::lock_guard lock(b.mutex);
    b.incoming.push_back(std::move(transfer));
  }
  Curl().curl_multi_wakeup(b.multi);
  return true;
}

void HttpDriver::CollectFinished() {
  Backend& b = *backend_;
  b.ready.clear();  // left over: cancelled meanwhile, each ends with its last share
  std::lock_guard lock(b.mutex);
  b.ready.swap(b.finished);
}

bool HttpDriver::FinishTransfer(HttpRequest& r) {
  std::vector<Backend::TransferPtr>& ready = backend_->ready;
  auto it = std::find(ready.begin(), ready.end(), r.transfer_);
  if (it == ready.end()) {
    r.bytesReceived_ = r.transfer_->bytesReceived;
    r.expectedBytes_ = r.transfer_->expectedBytes;
    return false;
  }
  ready.erase(it);
  r.transfer_->Deliver(r);
  return true;
}

void HttpDriver::Withdraw(HttpRequest& r) {
  Backend& b = *backend_;
  {
    std::lock_guard lock(b.mutex);
    if (auto it = std::find(b.incoming.begin(), b.incoming.end(), r.transfer_); it != b.incoming.end())
      b.incoming.erase(it);
    else
      b.withdrawn.push_back(r.transfer_);
  }
  Curl().curl_multi_wakeup(b.multi);
  // The network thread may still write to it until it lets go; the name goes at once.
  if (!r.transfer_->partPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(r.transfer_->partPath, ec);
  }
}

void HttpDriver::StopTransfers() {
  backend_->StopThread();
}

}  // namespace ostrel
