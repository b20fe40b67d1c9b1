#pragma once
// Routines: C++20 coroutines started on a component, resumed on the main thread in the frame's
// routine phase. The first step runs at once, inside the start call. A routine stops when its
// component's object is deactivated or destroyed, or through its handle.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

namespace ostrel {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Until } kind = Kind::NextFrame;
  float seconds = 0;
  float elapsed = 0;
  std::function<bool()> until;
};

// The return type of a routine body: `Routine Fly() { co_await WaitSeconds{0.5f}; ... }`.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    int64_t suspendedFrame = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from recycled blocks of their size: some routines start at every landing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Awaitables. Each records its wait in the promise; the scheduler resumes when it is met.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  static int64_t CurrentFrame();
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::NextFrame};
    h.promise().suspendedFrame = CurrentFrame();
  }
};
// Resumes on the first frame at which `seconds` of game time have passed (tolerance 1e-4 s).
struct WaitSeconds : WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds, 0, {}};
    h.promise().suspendedFrame = CurrentFrame();
  }
};
// Resumes on the first later frame at which the predicate holds. The awaiter itself owns nothing:
// GCC 12 destroys temporaries of a co_await expression a second time when a routine is destroyed
// mid-wait, so the predicate goes straight to a hand-over slot and from there into the routine.
// For the same reason a lambda that captures owning values (shared pointers, strings) must be a
// named local, not a temporary inside the co_await: `auto done = [req] {...}; co_await WaitUntil(done);`
struct WaitUntil : WaitBase {
  template <class Predicate>
  explicit WaitUntil(Predicate&& p) {
    HandOver() = std::function<bool()>(std::forward<Predicate>(p));
  }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Until, 0, 0, std::move(HandOver())};
    HandOver() = nullptr;
    h.promise().suspendedFrame = CurrentFrame();
  }
  static std::function<bool()>& HandOver();
};

// A handle to a started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  void Stop();
  explicit operator bool() const { return running(); }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  std::shared_ptr<bool> alive_;
};

RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopAllRoutines(Component& owner);

}  // namespace ostrel
