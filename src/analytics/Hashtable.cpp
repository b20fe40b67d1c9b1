/*
 * Keeps an insertion-ordered table by linear search over its entries; nothing is hashed.
 */
#include "analytics/Hashtable.h"

Hashtable::Hashtable(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  // Goes through Set, so a repeated key keeps its first place and takes the last value: a=1, b=2,
  // a=3 gives {a=3, b=2}.
  for (const Entry& e : entries) Set(e.key, e.value);
}

void Hashtable::Set(std::string_view key, ostrel::java::Value value) {
  for (Entry& e : entries_) {
    if (e.key == key) {
      e.value = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

std::string Hashtable::ToString() const {
  std::string out = "{";
  for (const Entry& e : entries_) {
    if (out.size() > 1) out += ", ";
    out += e.key;
    out += "=";
    out += e.value.ToString();
  }
  return out + "}";
}
