// android.os.Bundle: typed puts and gets over BundleState.

#include "engine/java/Text.h"
#include "engine/java/framework/BundleState.h"
#include "engine/java/framework/Framework.h"

namespace ostrel::java::framework {

// Replaces an entry in place, so a key keeps its position, and takes over the new method name and
// kind: putInt followed by putString on one key leaves just the string. Locks the mutex itself, so
// callers must not hold it.
void BundleState::Put(std::string_view key, std::string_view putMethod, Value value) {
  std::lock_guard lock(mutex);
  for (Entry& e : entries) {
    if (e.key == key) {
      e.putMethod = putMethod;
      e.value = std::move(value);
      return;
    }
  }
  entries.push_back({RecycledString(key), std::string(putMethod), std::move(value)});
}

// Takes no lock. The caller must hold the mutex for as long as it uses the pointer, because a Put
// or remove can move the entries.
const BundleState::Entry* BundleState::Find(std::string_view key) const {
  for (const Entry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

// Returns a copy, so callers can walk the entries without holding the lock.
RecycledVector<BundleState::Entry> BundleState::Snapshot() const {
  std::lock_guard lock(mutex);
  return entries;
}

namespace {

void AddPut(ClassBuilder& b, const char* method, const char* sig) {
  // The method's name is copied into the closure and stored with each value as its putMethod.
  b.Method(method, sig, [method = std::string(method)](const Object& self, Args a) {
    Native<BundleState>(self).Put(a[0].AsStringView(), method, a[1]);
    return Value();
  });
}

// A typed get: the stored value when it is of `kind`, else the Java default.
void AddGet(ClassBuilder& b, const char* method, const char* sig, Value::Kind kind, Value def) {
  b.Method(method, sig, [kind, def](const Object& self, Args a) {
    auto& s = Native<BundleState>(self);
    std::lock_guard lock(s.mutex);
    const auto* e = s.Find(a[0].AsStringView());
    // A kind mismatch counts as missing: after putInt("n", 5), getLong("n") gives 0. The value is
    // copied out before the lock is released.
    return e && e->value.kind() == kind ? e->value : def;
  });
}

}  // namespace

void RegisterBundle() {
  ClassBuilder b("android.os.Bundle");
  // The methods below work on this state through Native<BundleState>, so the constructor must
  // attach it before they are called.
  b.Constructor("()V",
                [](const Object& self, Args) { SetNativeState(self, MakeRecycledShared<BundleState>()); });
  AddPut(b, "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
  AddPut(b, "putInt", "(Ljava/lang/String;I)V");
  AddPut(b, "putLong", "(Ljava/lang/String;J)V");
  AddPut(b, "putFloat", "(Ljava/lang/String;F)V");
  AddPut(b, "putDouble", "(Ljava/lang/String;D)V");
  AddPut(b, "putBoolean", "(Ljava/lang/String;Z)V");
  // A missing string reads as null, not as empty text.
  AddGet(b, "getString", "(Ljava/lang/String;)Ljava/lang/String;", Value::Kind::String, Value());
  AddGet(b, "getInt", "(Ljava/lang/String;)I", Value::Kind::Int, Value(0));
  // The default must have the kind of the declared result; a plain 0 would make an Int.
  AddGet(b, "getLong", "(Ljava/lang/String;)J", Value::Kind::Long, Value(int64_t{0}));
  AddGet(b, "getFloat", "(Ljava/lang/String;)F", Value::Kind::Float, Value(0.0f));
  AddGet(b, "getDouble", "(Ljava/lang/String;)D", Value::Kind::Double, Value(0.0));
  AddGet(b, "getBoolean", "(Ljava/lang/String;)Z", Value::Kind::Boolean, Value(false));
  b.Method("containsKey", "(Ljava/lang/String;)Z", [](const Object& self, Args a) {
    auto& s = Native<BundleState>(self);
    std::lock_guard lock(s.mutex);
    // A key stored with a null string counts as present, though getString gives null for it as for
    // a missing key.
    return Value(s.Find(a[0].AsStringView()) != nullptr);
  });
  b.Method("size", "()I", [](const Object& self, Args) {
    auto& s = Native<BundleState>(self);
    std::lock_guard lock(s.mutex);
    return Value(static_cast<int32_t>(s.entries.size()));
  });
  b.Method("isEmpty", "()Z",
           [](const Object& self, Args) { return Value(Native<BundleState>(self).Snapshot().empty()); });
  b.Method("remove", "(Ljava/lang/String;)V", [](const Object& self, Args a) {
    auto& s = Native<BundleState>(self);
    std::lock_guard lock(s.mutex);
    // The key view borrows from the argument, which lasts for the call. An unknown key changes
    // nothing.
    std::erase_if(s.entries, [key = a[0].AsStringView()](const auto& e) { return e.key == key; });
    return Value();
  });
  b.Method("clear", "()V", [](const Object& self, Args) {
    auto& s = Native<BundleState>(self);
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    return Value();
  });
  b.Method("toString", "()Ljava/lang/String;", [](const Object& self, Args) {
    std::string text = "Bundle[{";
    bool first = true;
    // Works on a snapshot, so the values' own ToString runs without the bundle's mutex. Entries
    // appear in insertion order, as in "Bundle[{a=1, b=x}]".
    for (const auto& e : Native<BundleState>(self).Snapshot()) {
      text += Cat(first ? "" : ", ", e.key, "=", e.value.ToString());
      first = false;
    }
    return Value(text + "}]");
  });
  // Comes last, because Register takes the definition out of the builder.
  b.Register();
}

}  // namespace ostrel::java::framework
