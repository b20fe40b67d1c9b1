#pragma once
// Keeps the started routines and resumes them in the frame's routine phase. Engine-internal.
#include <memory>
#include <vector>

#include "platform/Routine.h"
#include "platform/Scene.h"

namespace ostrel {

class RoutineScheduler {
 public:
  static RoutineScheduler& Get();
  RoutineHandle Start(Component& owner, Routine routine);
  void StopAll(Component& owner);
  void Advance(int64_t frame, float dt);
  void Clear();
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    std::shared_ptr<Liveness> ownerLife;
    std::shared_ptr<bool> alive;
  };
  void Finish(Entry& e);
  std::vector<Entry> entries_;
  bool advancing_ = false;
};

}  // namespace ostrel
