#pragma once
// A named thread that runs posted tasks in order, as an Android Looper does: the activity's UI
// thread and each desktop library's worker are loopers. Delayed tasks count game time, which the
// runtime's frame step advances, so a library's timing follows the game's frames and a headless
// run stays reproducible.
#include <memory>
#include <string>
#include <thread>

#include "platform/Callback.h"

namespace ostrel::java {

class Looper {
 public:
  // Starts the thread, which names itself `threadName` for call records.
  explicit Looper(std::string threadName);
  // Stops the thread after the task it is running; tasks not yet run are dropped.
  ~Looper();
  Looper(const Looper&) = delete;
  Looper& operator=(const Looper&) = delete;

  // A task: a small closure lives inside it, so posting one takes no heap.
  using Task = Callback<void()>;

  // Any thread. Runs `task` on this looper's thread after the tasks posted before it. An
  // exception escaping a task is logged as an error and the looper goes on.
  void Post(Task task);
  // Any thread. Runs `task` once `gameSeconds` of game time have been stepped (0 or less: as
  // Post). Tasks due at the same step run in the order they fall due, then posting order.
  void PostDelayed(double gameSeconds, Task task);

  bool IsCurrentThread() const;
  std::thread::id ThreadId() const;
  const std::string& Name() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace ostrel::java
