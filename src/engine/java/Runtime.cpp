// Start-up, shutdown and the frame step of the in-process Java runtime.
#include "engine/java/Runtime.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/java/Internal.h"
#include "engine/java/Text.h"
#include "engine/java/framework/Framework.h"
#include "platform/App.h"

namespace ostrel::java {

namespace {

// Room for what the libraries post to the main thread in one frame.
constexpr size_t kKeptMainTasks = 16;

struct RuntimeState {
  bool started = false;
  std::vector<std::function<void()>> shutdownHandlers;
  std::vector<std::function<void(double)>> frameHandlers;
  std::mutex mainMutex;
  std::vector<Runtime::Task> mainQueue;
  // The buffer the queue last ran from, empty, kept for the next run: the two trade places each
  // run, so posting keeps its room instead of growing a fresh queue every frame.
  std::vector<Runtime::Task> spareQueue;
};

RuntimeState& State() {
  static auto* s = new RuntimeState();
  return *s;
}

// Runs what other threads posted to the main thread; false when there was nothing.
bool RunMainQueue() {
  RuntimeState& s = State();
  std::vector<Runtime::Task> tasks = std::move(s.spareQueue);  // main thread only
  {
    std::lock_guard lock(s.mainMutex);
    tasks.swap(s.mainQueue);
  }
  for (auto& t : tasks) {
    try {
      t();
    } catch (const std::exception& e) {
      Log::Error(Cat("Java runtime: main-thread task failed: ", e.what()));
    }
  }
  const bool ran = !tasks.empty();
  tasks.clear();
  if (tasks.capacity() > s.spareQueue.capacity()) s.spareQueue = std::move(tasks);
  return ran;
}

// Steps the runtime at the start of every world frame, before the per-frame handlers.
class RuntimeStep : public EngineSystem {
 public:
  void BeginFrame() override {
    if (Runtime::IsStarted()) Runtime::StepFrame(World::Get().deltaTime());
  }
};

// Libraries answer each other (UI thread -> worker -> main thread -> worker): a few rounds of
// waiting for the loopers and running the main-thread queue settle it.
void Settle() {
  for (int round = 0; round < 16; ++round) {
    if (!detail::WaitLoopersIdle(1.0)) {
      Log::Warn("Java runtime: a library thread is still busy after 1 s; the frame goes on");
      return;
    }
    if (!RunMainQueue()) return;
  }
}

}  // namespace

EngineSystem& Runtime::FrameSystem() {
  static auto* system = new RuntimeStep();
  return *system;
}

void Runtime::Start() {
  RuntimeState& s = State();
  if (s.started) return;
  detail::MarkMainThread();
  detail::ResetLooperClock();
  s.started = true;
  {
    std::lock_guard lock(s.mainMutex);
    s.mainQueue.reserve(kKeptMainTasks);
  }
  s.spareQueue.reserve(kKeptMainTasks);
  framework::RegisterAll();
  framework::StartActivity();
}

void Runtime::Shutdown() {
  RuntimeState& s = State();
  if (!s.started) return;
  // Nothing may still be running into a library while it is taken down.
  if (!detail::WaitLoopersIdle(1.0)) Log::Warn("Java runtime: shutting down while a library thread is busy");
  framework::StopUiThread();
  auto handlers = std::move(s.shutdownHandlers);
  s.shutdownHandlers.clear();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
  framework::StopActivity();
  s.frameHandlers.clear();
  {
    std::lock_guard lock(s.mainMutex);
    s.mainQueue.clear();
  }
  UnregisterAllClasses();
  s.started = false;
}

bool Runtime::IsStarted() {
  return State().started;
}

void Runtime::StepFrame(double deltaSeconds) {
  assert(!detail::IsLooperThread() && "StepFrame from a looper would wait for itself");
  // What the last frame asked for runs at that frame's game time, before time moves on, so a
  // library's delays do not depend on when its threads were scheduled.
  Settle();
  for (auto& h : State().frameHandlers) h(deltaSeconds);
  detail::StepLoopers(deltaSeconds);
  Settle();
}

double Runtime::GameTime() {
  return detail::LooperGameTime();
}

void Runtime::PostToMainThread(Task task) {
  if (!task) return;
  std::lock_guard lock(State().mainMutex);
  State().mainQueue.push_back(std::move(task));
}

void Runtime::EveryFrame(std::function<void(double)> handler) {
  if (handler) State().frameHandlers.push_back(std::move(handler));
}

void Runtime::AtShutdown(std::function<void()> handler) {
  if (handler) State().shutdownHandlers.push_back(std::move(handler));
}

bool Runtime::WaitIdle(double timeoutSeconds) {
  return detail::WaitLoopersIdle(timeoutSeconds);
}

}  // namespace ostrel::java
