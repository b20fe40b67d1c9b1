#pragma once
// A parameter table of an analytics event: keys with boxed values, kept in the order they were
// first set, which is the order the bridge copies them into the library's Bundle. Events make and
// drop a table each, so its entries live in recycled blocks.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Java.h"
#include "platform/RecycledMemory.h"

class Hashtable {
 public:
  struct Entry {
    Entry(std::string_view k, ostrel::java::Value v) : key(k), value(std::move(v)) {}
    ostrel::java::RecycledString key;
    ostrel::java::Value value;
  };

  Hashtable() = default;
  Hashtable(std::initializer_list<Entry> entries);

  // Replaces the value of a key that is already present, else appends the key.
  void Set(std::string_view key, ostrel::java::Value value);
  const ostrel::RecycledVector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // "{key=value, ...}", as the debug lines write a table.
  std::string ToString() const;

 private:
  ostrel::RecycledVector<Entry> entries_;
};
