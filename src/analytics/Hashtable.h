#pragma once
// A parameter table of an analytics event: keys with boxed values, kept in the order they were
// first set, which is the order the bridge copies them into the library's Bundle.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Java.h"

class Hashtable {
 public:
  using Entry = std::pair<std::string, ostrel::java::Value>;

  Hashtable() = default;
  Hashtable(std::initializer_list<Entry> entries);

  // Replaces the value of a key that is already present, else appends the key.
  void Set(std::string_view key, ostrel::java::Value value);
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // "{key=value, ...}", as the debug lines write a table.
  std::string ToString() const;

 private:
  std::vector<Entry> entries_;
};
