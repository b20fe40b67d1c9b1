#include "engine/net/HttpDriver.h"

#include <algorithm>
#include <filesystem>

#include "engine/net/HttpTransfer.h"
#include "platform/App.h"

namespace ostrel {

HttpDriver& HttpDriver::Get() {
  static HttpDriver driver;
  return driver;
}

HttpDriver::HttpDriver() = default;

HttpDriver::~HttpDriver() {
  // At process exit: drop transfers and their temporary files; no handlers run any more.
  StopThread();
  for (HttpHandle& r : active_) r->transfer_.reset();
  active_.clear();
  notify_.clear();
}

void HttpDriver::StartThread() {
  if (thread_.joinable()) return;
  multi_ = LoadCurl() ? Curl().curl_multi_init() : nullptr;
  if (!multi_) return;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void HttpDriver::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Curl().curl_multi_wakeup(multi_);
  thread_.join();
  Curl().curl_multi_cleanup(multi_);
  multi_ = nullptr;
  incoming_.clear();
  withdrawn_.clear();
  finished_.clear();
}

void HttpDriver::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      for (TransferPtr& t : incoming_) {
        if (Curl().curl_multi_add_handle(multi_, t->easy) == CURLM_OK) {
          running_.push_back(std::move(t));
        } else {
          t->Settle(CURLE_FAILED_INIT);
          finished_.push_back(std::move(t));
        }
      }
      incoming_.clear();
      for (const TransferPtr& t : withdrawn_) {
        auto it = std::find(running_.begin(), running_.end(), t);
        if (it == running_.end()) continue;
        Curl().curl_multi_remove_handle(multi_, t->easy);
        running_.erase(it);
      }
      withdrawn_.clear();  // a withdrawn transfer ends with the last share of it
    }
    int stillRunning = 0;
    Curl().curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = Curl().curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running_.begin(), running_.end(),
                             [msg](const TransferPtr& t) { return t->easy == msg->easy_handle; });
      if (it == running_.end()) continue;
      TransferPtr t = std::move(*it);
      running_.erase(it);
      Curl().curl_multi_remove_handle(multi_, t->easy);
      Finish(std::move(t), msg->data.result);
    }
    // Sleeps until a socket is ready, a timer of libcurl is due, or the main thread wakes it.
    Curl().curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  for (const TransferPtr& t : running_) Curl().curl_multi_remove_handle(multi_, t->easy);
  running_.clear();
}

void HttpDriver::Finish(TransferPtr transfer, CURLcode code) {
  transfer->Settle(code);
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(transfer));
}

HttpHandle HttpDriver::Start(std::string url, std::string path, const std::string* postBody,
                             const HttpOptions& options) {
  HttpHandle r(new HttpRequest());
  r->url_ = std::move(url);
  r->filePath_ = std::move(path);
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = r->url_;
  transfer->filePath = r->filePath_;
  if (postBody) transfer->postBody = *postBody;
  std::string error;
  StartThread();
  if (!multi_ || !transfer->Setup(options, postBody != nullptr, &error)) {
    r->state_ = HttpRequest::State::NetworkError;
    r->error_ = error.empty() ? "cannot start the request" : error;
    Log::Warn("http: " + r->url_ + ": " + r->error_);
    notify_.push_back(r);
    return r;
  }
  r->transfer_ = transfer;
  active_.push_back(r);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  Curl().curl_multi_wakeup(multi_);
  return r;
}

void HttpDriver::Poll() {
  std::vector<TransferPtr> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  for (TransferPtr& t : finished) {
    auto it =
        std::find_if(active_.begin(), active_.end(), [&t](const HttpHandle& r) { return r->transfer_ == t; });
    if (it == active_.end()) continue;  // cancelled meanwhile: the transfer goes with `t`
    HttpHandle r = *it;
    active_.erase(it);
    t->Deliver(*r);
    r->transfer_.reset();
    notify_.push_back(r);
  }
  for (const HttpHandle& r : active_) {
    r->bytesReceived_ = r->transfer_->bytesReceived;
    r->expectedBytes_ = r->transfer_->expectedBytes;
  }
  DeliverNotifications();
}

void HttpDriver::DeliverNotifications() {
  // Handlers may start or cancel requests, which queues more notifications for the next Poll.
  std::vector<HttpHandle> ready;
  ready.swap(notify_);
  for (HttpHandle& r : ready) {
    std::vector<std::function<void(HttpRequest&)>> handlers;
    handlers.swap(r->handlers_);
    for (auto& h : handlers) h(*r);
  }
}

HttpHandle HttpDriver::FindActive(const HttpRequest& request) const {
  for (const HttpHandle& r : active_)
    if (r.get() == &request) return r;
  return nullptr;
}

void HttpDriver::Cancel(HttpRequest& request) {
  HttpHandle r = FindActive(request);
  if (!r) return;
  active_.erase(std::find(active_.begin(), active_.end(), r));
  {
    std::lock_guard lock(mutex_);
    if (auto it = std::find(incoming_.begin(), incoming_.end(), r->transfer_); it != incoming_.end())
      incoming_.erase(it);
    else
      withdrawn_.push_back(r->transfer_);
  }
  Curl().curl_multi_wakeup(multi_);
  // The network thread may still write to it until it lets go; the name goes at once.
  if (!r->transfer_->partPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(r->transfer_->partPath, ec);
  }
  r->transfer_.reset();
  r->state_ = HttpRequest::State::Cancelled;
  r->error_ = "Request aborted";
  notify_.push_back(r);
}

void HttpDriver::CancelAll() {
  while (!active_.empty()) Cancel(*active_.front());
}

void HttpDriver::Shutdown() {
  CancelAll();
  DeliverNotifications();
  StopThread();
}

void HttpDriver::Notify(HttpRequest& request) {
  if (request.state_ == HttpRequest::State::InProgress) return;
  for (const HttpHandle& r : notify_)
    if (r.get() == &request) return;
  // Done requests are no longer held by the driver; the caller's handle keeps this one alive,
  // and the queue takes a share of it through any handle it can find.
  notify_.push_back(request.shared_from_this());
}

}  // namespace ostrel
