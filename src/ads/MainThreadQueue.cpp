#include "ads/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/App.h"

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
      if (queue_.empty()) return;
      action = std::move(queue_.front());
      queue_.pop_front();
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
  return queue_.size();
}
