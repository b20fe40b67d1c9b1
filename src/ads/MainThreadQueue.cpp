#include "ads/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/App.h"

namespace {
// Room for the reports an ad makes in one frame (shown, rewarded, closed) with room to spare.
constexpr size_t kKeptActions = 16;
}  // namespace

MainThreadQueue::MainThreadQueue() {
  queue_.reserve(kKeptActions);
}

bool MainThreadQueue::Enqueue(Action action) {
  if (!action) return true;
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  queue_.push_back(std::move(action));
  return true;
}

void MainThreadQueue::SetOpen(bool open) {
  std::lock_guard lock(mutex_);
  open_ = open;
}

void MainThreadQueue::RunPending(std::string_view owner) {
  for (;;) {
    Action action;
    {
      std::lock_guard lock(mutex_);
      if (head_ == queue_.size()) return;
      action = std::move(queue_[head_++]);
      if (head_ == queue_.size() || head_ >= kKeptActions * 4) {
        // Drops the taken entries in place: a queue that never drains still stays bounded.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(head_));
        head_ = 0;
      }
    }
    try {
      action();
    } catch (const std::exception& e) {
      ostrel::Log::Error(std::string(owner) + ": a queued action failed: " + e.what());
      return;
    } catch (...) {
      ostrel::Log::Error(std::string(owner) + ": a queued action failed");
      return;
    }
  }
}

size_t MainThreadQueue::Size() const {
  std::lock_guard lock(mutex_);
  return queue_.size() - head_;
}
