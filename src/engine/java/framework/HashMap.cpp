// java.util.HashMap over HashMapState: keys compare as Java's equals does for strings and boxed
// values, and by identity for other objects.

#include "engine/java/Text.h"
#include "engine/java/framework/Framework.h"
#include "engine/java/framework/HashMapState.h"

namespace ostrel::java::framework {

namespace {

using Entries = std::vector<std::pair<Value, Value>>;

// Linear scan with Value's ==, so the cost of each lookup grows with the map. It takes no lock:
// callers hold the state's mutex from before the call until they are done with the iterator, since
// another thread's put could move the entries.
Entries::iterator FindKey(Entries& entries, const Value& key) {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->first == key) return it;
  return entries.end();
}

}  // namespace

void RegisterHashMap() {
  ClassBuilder b("java.util.HashMap");
  b.Implements("java.util.Map");
  b.Constructor("()V",
                [](const Object& self, Args) { SetNativeState(self, std::make_shared<HashMapState>()); });
  // Returns the value the key had before, or null for a new key. Replacing keeps the entry's place
  // and its first key object: put a=1, b=2, then a=3 leaves a=3, b=2 and returns 1.
  b.Method("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", [](const Object& self, Args a) {
    auto& s = Native<HashMapState>(self);
    std::lock_guard lock(s.mutex);
    auto it = FindKey(s.entries, a[0]);
    if (it == s.entries.end()) {
      s.entries.emplace_back(a[0], a[1]);
      return Value();
    }
    Value previous = std::move(it->second);
    it->second = a[1];
    return previous;
  });
  b.Method("get", "(Ljava/lang/Object;)Ljava/lang/Object;", [](const Object& self, Args a) {
    auto& s = Native<HashMapState>(self);
    std::lock_guard lock(s.mutex);
    auto it = FindKey(s.entries, a[0]);
    // A missing key and a key stored with a null value both give null here; containsKey tells them
    // apart.
    return it == s.entries.end() ? Value() : it->second;
  });
  b.Method("containsKey", "(Ljava/lang/Object;)Z", [](const Object& self, Args a) {
    auto& s = Native<HashMapState>(self);
    std::lock_guard lock(s.mutex);
    return Value(FindKey(s.entries, a[0]) != s.entries.end());
  });
  b.Method("remove", "(Ljava/lang/Object;)Ljava/lang/Object;", [](const Object& self, Args a) {
    auto& s = Native<HashMapState>(self);
    std::lock_guard lock(s.mutex);
    auto it = FindKey(s.entries, a[0]);
    if (it == s.entries.end()) return Value();
    // The value is moved out before erase, which destroys the entry and shifts the later ones
    // down, keeping their order.
    Value previous = std::move(it->second);
    s.entries.erase(it);
    return previous;
  });
  b.Method("size", "()I", [](const Object& self, Args) {
    return Value(static_cast<int32_t>(Native<HashMapState>(self).Snapshot().size()));
  });
  b.Method("isEmpty", "()Z",
           [](const Object& self, Args) { return Value(Native<HashMapState>(self).Snapshot().empty()); });
  b.Method("clear", "()V", [](const Object& self, Args) {
    auto& s = Native<HashMapState>(self);
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    return Value();
  });
  // Works on a copy, so the mutex is not held while the keys and values make their own text; an
  // element that reads this map again cannot deadlock. Two entries give "{k1=v1, k2=v2}", none
  // gives "{}".
  b.Method("toString", "()Ljava/lang/String;", [](const Object& self, Args) {
    std::string text = "{";
    bool first = true;
    for (const auto& [k, v] : Native<HashMapState>(self).Snapshot()) {
      text += Cat(first ? "" : ", ", k.ToString(), "=", v.ToString());
      first = false;
    }
    return Value(text + "}");
  });
  b.Register();
}

}  // namespace ostrel::java::framework
