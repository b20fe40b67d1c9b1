#pragma once
// The entries of an android.os.Bundle, with the put-method that stored each, in insertion order
// (a later put of the same key replaces the entry in place). Shared by the framework and the
// desktop libraries that log what they receive. A call's Bundle is made and dropped at once, so
// its entries live in recycled blocks.
#include <mutex>
#include <string>
#include <string_view>

#include "engine/java/ClassDef.h"

namespace ostrel::java::framework {

struct BundleState : NativeState {
  struct Entry {
    RecycledString key;
    std::string putMethod;  // "putString", "putInt", ...
    Value value;
  };
  mutable std::mutex mutex;
  RecycledVector<Entry> entries;

  void Put(std::string_view key, std::string_view putMethod, Value value);
  const Entry* Find(std::string_view key) const;  // caller holds the mutex
  RecycledVector<Entry> Snapshot() const;
};

}  // namespace ostrel::java::framework
