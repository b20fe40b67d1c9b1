// Loopers and the game-time clock they share with the runtime's frame step.
#include "engine/java/Looper.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "engine/java/Internal.h"
#include "engine/java/Text.h"
#include "platform/App.h"

namespace ostrel::java {

struct Looper::Impl {
  struct Delayed {
    double due;
    uint64_t seq;
    Task fn;
  };
  std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  // Taken from `readyHead` on; emptied (keeping its capacity) once all are taken, so queueing
  // stops allocating once the queue has seen its longest run.
  std::vector<Task> ready;
  size_t readyHead = 0;
  size_t ReadyCount() const { return ready.size() - readyHead; }
  std::vector<Delayed> delayed;
  uint64_t nextSeq = 0;
  bool quit = false;
  std::thread thread;
  std::thread::id id;
#ifdef __EMSCRIPTEN__
  // The name the running task's thread takes, traded with the outer one's: no copy per task.
  std::string runName;
#endif
};

namespace {

constexpr double kTimeTolerance = 1e-4;
constexpr size_t kKeptTasks = 16;

std::mutex g_loopersMutex;
std::vector<std::weak_ptr<Looper::Impl>>& Loopers() {
  static auto* list = new std::vector<std::weak_ptr<Looper::Impl>>();
  return *list;
}
std::atomic<double> g_gameTime{0};

// Tasks queued or running on any looper; the frame step waits for zero.
std::mutex g_idleMutex;
std::condition_variable g_idle;
int g_busy = 0;

thread_local bool t_isLooper = false;

void AddBusy(int n) {
  if (n == 0) return;
  std::lock_guard lock(g_idleMutex);
  g_busy += n;
  if (g_busy == 0) g_idle.notify_all();
}

// Under the looper's lock, with a task ready.
Looper::Task TakeReady(Looper::Impl& impl) {
  Looper::Task task = std::move(impl.ready[impl.readyHead++]);
  if (impl.ReadyCount() == 0 || impl.readyHead >= 64) {
    // Drops the taken entries in place: a queue that never drains still stays bounded.
    impl.ready.erase(impl.ready.begin(), impl.ready.begin() + static_cast<long>(impl.readyHead));
    impl.readyHead = 0;
  }
  return task;
}

void RunTask(const Looper::Impl& impl, const Looper::Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    Log::Error(Cat("Uncaught exception on thread ", impl.name, ": ", e.what()));
  } catch (...) {
    Log::Error(Cat("Uncaught exception on thread ", impl.name));
  }
  AddBusy(-1);
}

#ifdef __EMSCRIPTEN__
// The browser has no threads for the loopers: their tasks run on the main thread, at the points
// where the frame step waits for them, each under its looper's name so that call records read as
// they do on the desktop.
Looper::Impl* t_running = nullptr;

bool RunOneReady(const std::shared_ptr<Looper::Impl>& impl) {
  Looper::Task task;
  {
    std::lock_guard lock(impl->mutex);
    if (impl->quit || impl->ReadyCount() == 0) return false;
    task = TakeReady(*impl);
  }
  Looper::Impl* outer = t_running;
  t_running = impl.get();
  t_isLooper = true;
  detail::SwapThisThreadName(impl->runName);
  RunTask(*impl, task);
  detail::SwapThisThreadName(impl->runName);
  t_isLooper = outer != nullptr;
  t_running = outer;
  return true;
}

// Runs ready tasks (and those they post) until none is left or `limit` have run.
bool DrainLoopers(int limit) {
  // Runs several times a frame: the list keeps its room, so a steady frame allocates nothing.
  static std::vector<std::shared_ptr<Looper::Impl>> live;
  for (int ran = 0;;) {
    live.clear();
    {
      std::lock_guard listLock(g_loopersMutex);
      for (const auto& weak : Loopers())
        if (auto impl = weak.lock()) live.push_back(std::move(impl));
    }
    bool any = false;
    for (size_t i = 0; i < live.size(); ++i) {
      const std::shared_ptr<Looper::Impl> impl = live[i];  // a task may drain again, reusing the list
      while (RunOneReady(impl)) {
        any = true;
        if (++ran >= limit) {
          live.clear();
          return false;
        }
      }
    }
    live.clear();
    if (!any) return true;
  }
}
#else
void Run(const std::shared_ptr<Looper::Impl>& impl) {
  SetThisThreadName(impl->name);
  t_isLooper = true;
  for (;;) {
    Looper::Task task;
    {
      std::unique_lock lock(impl->mutex);
      impl->wake.wait(lock, [&] { return impl->quit || impl->ReadyCount() > 0; });
      if (impl->quit) {
        AddBusy(-static_cast<int>(impl->ReadyCount()));
        impl->ready.clear();
        impl->readyHead = 0;
        return;
      }
      task = TakeReady(*impl);
    }
    RunTask(*impl, task);
  }
}
#endif

}  // namespace

Looper::Looper(std::string threadName) : impl_(std::make_shared<Impl>()) {
  impl_->name = std::move(threadName);
  // Room for the bursts a library posts in one go (an ad's shown, rewarded and closed reports),
  // so a first burst in play does not grow the queues.
  impl_->ready.reserve(kKeptTasks);
  impl_->delayed.reserve(kKeptTasks);
#ifdef __EMSCRIPTEN__
  impl_->runName = impl_->name;
  impl_->id = std::this_thread::get_id();
#else
  impl_->thread = std::thread(Run, impl_);
  impl_->id = impl_->thread.get_id();
#endif
  std::lock_guard lock(g_loopersMutex);
  auto& list = Loopers();
  std::erase_if(list, [](const std::weak_ptr<Impl>& w) { return w.expired(); });
  list.push_back(impl_);
}

Looper::~Looper() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->quit = true;
  }
  impl_->wake.notify_all();
#ifdef __EMSCRIPTEN__
  {
    std::lock_guard lock(impl_->mutex);
    AddBusy(-static_cast<int>(impl_->ReadyCount()));
    impl_->ready.clear();
    impl_->readyHead = 0;
  }
#endif
  if (impl_->thread.get_id() == std::this_thread::get_id()) {
    impl_->thread.detach();
  } else if (impl_->thread.joinable()) {
    impl_->thread.join();
  }
  std::lock_guard lock(impl_->mutex);
  impl_->delayed.clear();
}

void Looper::Post(Task task) {
  if (!task) return;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->quit) return;
    impl_->ready.push_back(std::move(task));
    AddBusy(1);
  }
  impl_->wake.notify_one();
}

void Looper::PostDelayed(double gameSeconds, Task task) {
  if (gameSeconds <= 0) return Post(std::move(task));
  if (!task) return;
  std::lock_guard lock(impl_->mutex);
  if (impl_->quit) return;
  impl_->delayed.push_back({g_gameTime.load() + gameSeconds, impl_->nextSeq++, std::move(task)});
}

bool Looper::IsCurrentThread() const {
#ifdef __EMSCRIPTEN__
  return t_running == impl_.get();
#else
  return std::this_thread::get_id() == impl_->id;
#endif
}
std::thread::id Looper::ThreadId() const {
  return impl_->id;
}
const std::string& Looper::Name() const {
  return impl_->name;
}

namespace detail {

void StepLoopers(double deltaSeconds) {
  const double now = g_gameTime.load() + std::max(0.0, deltaSeconds);
  g_gameTime.store(now);
  // Runs every frame: no allocation here.
  std::lock_guard listLock(g_loopersMutex);
  for (const auto& weak : Loopers()) {
    std::shared_ptr<Looper::Impl> impl = weak.lock();
    if (!impl) continue;
    int released = 0;
    {
      std::lock_guard lock(impl->mutex);
      auto& d = impl->delayed;
      auto due =
          std::partition(d.begin(), d.end(), [&](const auto& t) { return t.due > now + kTimeTolerance; });
      std::sort(due, d.end(),
                [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
      for (auto it = due; it != d.end(); ++it) impl->ready.push_back(std::move(it->fn));
      released = static_cast<int>(d.end() - due);
      d.erase(due, d.end());
      AddBusy(released);
    }
    if (released) impl->wake.notify_one();
  }
}

bool WaitLoopersIdle(double timeoutSeconds) {
#ifdef __EMSCRIPTEN__
  // A library that keeps posting to itself would never let the page draw: the frame goes on.
  (void)timeoutSeconds;
  return DrainLoopers(100000);
#endif
  std::unique_lock lock(g_idleMutex);
  return g_idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [] { return g_busy == 0; });
}

void ResetLooperClock() {
  g_gameTime.store(0);
}

bool IsLooperThread() {
  return t_isLooper;
}

double LooperGameTime() {
  return g_gameTime.load();
}

}  // namespace detail

}  // namespace ostrel::java
