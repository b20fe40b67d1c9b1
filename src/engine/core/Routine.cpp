// Routine scheduling: resumption rules of the awaitables, stop rules of their owners.
#include <algorithm>
#include <exception>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "platform/App.h"
#include "platform/RecycledMemory.h"

namespace ostrel {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

void* Routine::promise_type::operator new(std::size_t size) {
  return recycler::Allocate(size);
}
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  recycler::Free(frame, size);
}

int64_t WaitBase::CurrentFrame() {
  return World::Get().frameCount();
}

std::function<bool()>& WaitUntil::HandOver() {
  static std::function<bool()> slot;  // main thread only, like every routine
  return slot;
}

bool RoutineHandle::running() const {
  return alive_ && *alive_;
}
void RoutineHandle::Stop() {
  if (running()) *alive_ = false;  // the scheduler drops it on its next pass
}

RoutineScheduler& RoutineScheduler::Get() {
  // Room for far more routines than a game runs at once, so the list never grows in play.
  static RoutineScheduler s = [] {
    RoutineScheduler scheduler;
    scheduler.entries_.reserve(1024);
    return scheduler;
  }();
  return s;
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return RoutineScheduler::Get().Start(owner, std::move(routine));
}
void StopAllRoutines(Component& owner) {
  RoutineScheduler::Get().StopAll(owner);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  auto alive = MakeRecycledShared<bool>(true);
  if (!owner.gameObject().activeInHierarchy() || !owner.liveness()->alive) {
    Log::Warn("routine not started: its object is inactive: " + owner.gameObject().Path());
    h.destroy();
    *alive = false;
    return RoutineHandle(alive);
  }
  // The first step runs now, inside the start call; a stop from inside it is applied after.
  bool wasAdvancing = advancing_;
  advancing_ = true;
  h.resume();
  advancing_ = wasAdvancing;
  if (h.done() || !*alive) {
    h.destroy();
    *alive = false;
    return RoutineHandle(alive);
  }
  entries_.push_back({h, &owner, owner.liveness(), alive});
  return RoutineHandle(alive);
}

void RoutineScheduler::Finish(Entry& e) {
  *e.alive = false;
  if (e.handle) e.handle.destroy();
  e.handle = nullptr;
}

void RoutineScheduler::StopAll(Component& owner) {
  if (entries_.empty()) return;  // the usual case when a big tree goes
  for (auto& e : entries_)
    if (e.owner == &owner && e.handle) *e.alive = false;
  if (!advancing_) {
    for (auto& e : entries_)
      if (!*e.alive && e.handle) Finish(e);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.handle; }),
                   entries_.end());
  }
}

void RoutineScheduler::Advance(int64_t frame, float dt) {
  advancing_ = true;
  // Index loop: routines started while resuming others are appended and wait for the next frame.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle) continue;
    bool ownerGone = !e.ownerLife->alive || !e.owner->gameObject().activeInHierarchy();
    if (!*e.alive || ownerGone) {
      Finish(e);
      continue;
    }
    auto& p = e.handle.promise();
    if (p.suspendedFrame >= frame) continue;
    bool ready = false;
    switch (p.wait.kind) {
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        p.wait.elapsed += dt;
        ready = p.wait.elapsed + 1e-4f >= p.wait.seconds;
        break;
      case RoutineWait::Kind::Until:
        ready = !p.wait.until || p.wait.until();
        break;
    }
    if (!ready) continue;
    Routine::Handle h = e.handle;
    h.resume();
    Entry& again = entries_[i];  // the vector may have grown
    if (h.done() || !*again.alive) Finish(again);
  }
  advancing_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.handle; }),
                 entries_.end());
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (e.handle) Finish(e);
  entries_.clear();
}

}  // namespace ostrel
