#include "engine/net/HttpDriver.h"

#include <algorithm>

#include "engine/net/HttpTransfer.h"
#include "platform/App.h"

namespace ostrel {

HttpDriver& HttpDriver::Get() {
  static HttpDriver driver;
  return driver;
}

HttpDriver::HttpDriver() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  World::Get().AddSystem(this);
}

HttpDriver::~HttpDriver() {
  // At process exit: drop transfers and their temporary files; no handlers run any more.
  for (HttpHandle& r : active_) {
    if (multi_ && r->transfer_) curl_multi_remove_handle(multi_, r->transfer_->easy);
    r->transfer_.reset();
  }
  active_.clear();
  notify_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

HttpHandle HttpDriver::Start(std::string url, std::string path, const std::string* postBody,
                             const HttpOptions& options) {
  HttpHandle r(new HttpRequest());
  r->url_ = std::move(url);
  r->filePath_ = std::move(path);
  auto transfer = std::make_unique<HttpTransfer>();
  if (postBody) transfer->postBody = *postBody;
  std::string error;
  if (!multi_) multi_ = curl_multi_init();
  if (!multi_ || !transfer->Setup(*r, options, postBody != nullptr, &error) ||
      curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
    r->state_ = HttpRequest::State::NetworkError;
    r->error_ = error.empty() ? "cannot start the request" : error;
    Log::Warn("http: " + r->url_ + ": " + r->error_);
    notify_.push_back(r);
    return r;
  }
  r->transfer_ = std::move(transfer);
  active_.push_back(r);
  return r;
}

void HttpDriver::Poll() {
  if (multi_ && !active_.empty()) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->transfer_ && active_[i]->transfer_->easy == msg->easy_handle) {
          Complete(i, msg->data.result);
          break;
        }
      }
    }
  }
  DeliverNotifications();
}

void HttpDriver::Complete(size_t index, CURLcode code) {
  HttpHandle r = active_[index];
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
  curl_multi_remove_handle(multi_, r->transfer_->easy);
  r->transfer_->Finish(code);
  r->transfer_.reset();
  notify_.push_back(r);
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
  curl_multi_remove_handle(multi_, r->transfer_->easy);
  r->transfer_.reset();  // removes a download's partial file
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
  if (multi_) curl_multi_cleanup(multi_);
  multi_ = nullptr;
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
