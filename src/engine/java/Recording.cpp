// Thread names and the call recording that tests check.
#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "engine/java/Internal.h"
#include "engine/java/Text.h"

namespace ostrel::java {

namespace {

// Empty means the thread has not been named yet.
thread_local std::string t_threadName;
std::atomic<int> g_nextThreadNumber{1};
// Holds the id of no thread until MarkMainThread runs, so IsMainThread is false everywhere before
// that.
std::atomic<std::thread::id> g_mainThread{};

const char* KindWord(CallRecord::Kind k) {
  switch (k) {
    case CallRecord::Kind::Static:
      return "static";
    case CallRecord::Kind::Instance:
      return "call";
    case CallRecord::Kind::Constructor:
      return "new";
    case CallRecord::Kind::Proxy:
      return "proxy";
    case CallRecord::Kind::FieldGet:
      return "get";
    case CallRecord::Kind::FieldSet:
      return "set";
  }
  return "?";
}

}  // namespace

const std::string& ThisThreadName() {
  // Numbers are given at the first request, not at thread start, so they follow the order in which
  // unnamed threads ask.
  if (t_threadName.empty()) t_threadName = Cat("thread-", g_nextThreadNumber.fetch_add(1));
  return t_threadName;
}

void SetThisThreadName(std::string name) {
  t_threadName = std::move(name);
}

void detail::SwapThisThreadName(std::string& name) {
  t_threadName.swap(name);
}

bool IsMainThread() {
  // In the browser the loopers' tasks run on the main thread too, yet stand for their own.
  return g_mainThread.load() == std::this_thread::get_id() && !detail::IsLooperThread();
}

std::string CallRecord::Signature() const {
  std::string s = className + "." + method + "(";
  for (size_t i = 0; i < argTypes.size(); ++i) s += (i ? ", " : "") + argTypes[i];
  return s + ")";
}

std::string CallRecord::ToString() const {
  std::string s = Cat("[", thread, "] ", KindWord(kind), " ", className, ".", method, "(");
  for (size_t i = 0; i < argTypes.size(); ++i) {
    // Only strings are quoted, so an argument value x shows as java.lang.String "x"; quotes inside
    // the text are not escaped.
    const bool text = argTypes[i] == "java.lang.String";
    s += Cat(i ? ", " : "", argTypes[i], " ", text ? "\"" : "", argValues[i], text ? "\"" : "");
  }
  s += ")";
  if (!error.empty()) s += " FAILED: " + error;
  return s;
}

// Shared by the Recording and the hub, so a Record call still holding it can finish after the
// Recording is destroyed.
struct Recording::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<CallRecord> calls;
};

namespace detail {

std::atomic<int> g_activeRecordings{0};

namespace {
// Guards the hub list only. No code here holds it together with a State's mutex, so the two cannot
// deadlock.
std::mutex g_hubMutex;
std::vector<std::shared_ptr<Recording::State>>& Hub() {
  // Never deleted, so threads still recording during program exit find a live list.
  static auto* hub = new std::vector<std::shared_ptr<Recording::State>>();
  return *hub;
}
}  // namespace

void MarkMainThread() {
  g_mainThread.store(std::this_thread::get_id());
  SetThisThreadName("main");
}

CallRecord MakeRecord(CallRecord::Kind kind, std::string_view className, std::string_view method, Args args) {
  CallRecord r;
  r.kind = kind;
  r.className = className;
  r.method = method;
  r.argTypes.reserve(args.size());
  r.argValues.reserve(args.size());
  // Arguments are turned to text now, so the record shows them as they were before the call could
  // change them.
  for (const Value& v : args) {
    r.argTypes.push_back(v.TypeName());
    r.argValues.push_back(v.ToString());
  }
  r.thread = ThisThreadName();
  r.threadId = std::this_thread::get_id();
  return r;
}

void Record(CallRecord record) {
  std::vector<std::shared_ptr<Recording::State>> targets;
  {
    std::lock_guard lock(g_hubMutex);
    // Copies the list so that the hub is unlocked while records are appended and waiters woken.
    targets = Hub();
  }
  for (const auto& state : targets) {
    {
      std::lock_guard lock(state->mutex);
      state->calls.push_back(record);
    }
    state->changed.notify_all();
  }
}

}  // namespace detail

Recording::Recording() : state_(std::make_shared<State>()) {
  std::lock_guard lock(detail::g_hubMutex);
  detail::Hub().push_back(state_);
  // Raised after the state is in the hub, so a caller that sees the new count also finds this
  // recording.
  detail::g_activeRecordings.fetch_add(1);
}

Recording::~Recording() {
  std::lock_guard lock(detail::g_hubMutex);
  auto& hub = detail::Hub();
  hub.erase(std::remove(hub.begin(), hub.end(), state_), hub.end());
  detail::g_activeRecordings.fetch_sub(1);
}

std::vector<CallRecord> Recording::Calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

std::vector<CallRecord> Recording::CallsTo(std::string_view className, std::string_view method) const {
  std::vector<CallRecord> out;
  std::lock_guard lock(state_->mutex);
  // An empty `method` matches every method of the class; the class name must match exactly.
  for (const CallRecord& c : state_->calls)
    if (c.className == className && (method.empty() || c.method == method)) out.push_back(c);
  return out;
}

std::vector<std::string> Recording::Signatures(CallRecord::Kind kind) const {
  std::vector<std::string> out;
  std::lock_guard lock(state_->mutex);
  for (const CallRecord& c : state_->calls)
    if (c.kind == kind) out.push_back(c.Signature());
  return out;
}

void Recording::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->calls.clear();
}

// Counts everything recorded since the start or the last Clear, not just what arrives during the
// wait, so it returns at once when enough calls are already there. False means the time ran out.
// Calls are recorded before they run, so true does not mean that the last one has finished.
bool Recording::WaitForCalls(std::string_view className, std::string_view method, size_t count,
                             double timeoutSeconds) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
    size_t n = 0;
    for (const CallRecord& c : state_->calls)
      if (c.className == className && (method.empty() || c.method == method)) ++n;
    return n >= count;
  });
}

}  // namespace ostrel::java
