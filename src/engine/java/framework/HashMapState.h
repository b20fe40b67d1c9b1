#pragma once
// The entries of a java.util.HashMap, in insertion order.
#include <mutex>
#include <utility>
#include <vector>

#include "engine/java/ClassDef.h"

namespace ostrel::java::framework {

struct HashMapState : NativeState {
  mutable std::mutex mutex;
  std::vector<std::pair<Value, Value>> entries;

  std::vector<std::pair<Value, Value>> Snapshot() const {
    std::lock_guard lock(mutex);
    return entries;
  }
};

}  // namespace ostrel::java::framework
