#include "analytics/Hashtable.h"

Hashtable::Hashtable(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Set(e.first, e.second);
}

void Hashtable::Set(std::string_view key, ostrel::java::Value value) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(key), std::move(value));
}

std::string Hashtable::ToString() const {
  std::string out = "{";
  for (const Entry& e : entries_) {
    if (out.size() > 1) out += ", ";
    out += e.first + "=" + e.second.ToString();
  }
  return out + "}";
}
