#pragma once
// The entries of an android.os.Bundle, with the put-method that stored each, in insertion order
// (a later put of the same key replaces the entry in place). Shared by the framework and the
// desktop libraries that log what they receive.
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/ClassDef.h"

namespace ostrel::java::framework {

struct BundleState : NativeState {
  struct Entry {
    std::string key;
    std::string putMethod;  // "putString", "putInt", ...
    Value value;
  };
  mutable std::mutex mutex;
  std::vector<Entry> entries;

  void Put(std::string key, std::string putMethod, Value value);
  const Entry* Find(std::string_view key) const;  // caller holds the mutex
  std::vector<Entry> Snapshot() const;
};

}  // namespace ostrel::java::framework
