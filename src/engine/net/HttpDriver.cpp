// The requests' bookkeeping, the same over every transport: which are in progress, the handlers
// queued for the next Poll, cancelling.
#include "engine/net/HttpDriver.h"

#include <algorithm>

#include "platform/App.h"

namespace ostrel {

HttpDriver& HttpDriver::Get() {
  static HttpDriver driver;
  return driver;
}

void HttpDriver::Forget() {
  for (HttpHandle& r : active_) r->transfer_.reset();
  active_.clear();
  notify_.clear();
}

HttpHandle HttpDriver::Start(std::string url, std::string path, const std::string* postBody,
                             const HttpOptions& options) {
  HttpHandle r(new HttpRequest());
  r->url_ = std::move(url);
  r->filePath_ = std::move(path);
  std::string error;
  if (!StartTransfer(*r, postBody, options, &error)) {
    r->transfer_.reset();
    r->state_ = HttpRequest::State::NetworkError;
    r->error_ = error.empty() ? "cannot start the request" : error;
    Log::Warn("http: " + r->url_ + ": " + r->error_);
    notify_.push_back(r);
    return r;
  }
  active_.push_back(r);
  return r;
}

void HttpDriver::Poll() {
  CollectFinished();
  for (size_t i = 0; i < active_.size();) {
    if (!FinishTransfer(*active_[i])) {
      ++i;
      continue;
    }
    HttpHandle r = std::move(active_[i]);
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
    r->transfer_.reset();
    notify_.push_back(std::move(r));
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
  Withdraw(*r);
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
  StopTransfers();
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
