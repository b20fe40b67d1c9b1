#pragma once
// The queue behind each main-thread dispatcher: any thread appends, the main thread drains it
// once per frame. Each dispatcher owns its own queue, so the ad layer and the promotion module
// never share a lock.
#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/Callback.h"

class MainThreadQueue {
 public:
  using Action = ostrel::Callback<void()>;

  MainThreadQueue();

  // Any thread. Appends `action` while the queue is open (its dispatcher lives); false when it
  // was dropped. An absent action is ignored.
  bool Enqueue(Action action);
  // Main thread: the dispatcher opens the queue when it is created and closes it when it goes.
  void SetOpen(bool open);
  // Main thread. Runs every queued action, including those queued while the pass runs, oldest
  // first. The lock is never held while an action runs, so actions may queue more. An action
  // that throws is logged under `owner` and ends the pass; the rest wait for the next one.
  void RunPending(std::string_view owner);
  size_t Size() const;

  // Also guards the owning dispatcher's instance creation.
  std::mutex& Lock() const { return mutex_; }

 private:
  mutable std::mutex mutex_;
  // Taken from `head_` on and emptied once all are taken, keeping its room: queueing stops
  // allocating once the queue has seen its longest run.
  std::vector<Action> queue_;
  size_t head_ = 0;
  bool open_ = false;
};
