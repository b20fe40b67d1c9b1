// The Android.h wrappers: each method is the one Java call it names.
#include "platform/Android.h"

namespace ostrel::android {

using java::Value;

Bundle::Bundle() : object_(java::New(kBundleClass)) {}
Bundle::Bundle(java::Object object) : object_(std::move(object)) {}
// The put methods are const because they change the Java object, not the handle held here.
void Bundle::PutString(std::string_view key, std::string_view value) const {
  object_.Call("putString", key, value);
}
void Bundle::PutInt(std::string_view key, int32_t value) const {
  object_.Call("putInt", key, value);
}
void Bundle::PutLong(std::string_view key, int64_t value) const {
  object_.Call("putLong", key, value);
}
void Bundle::PutFloat(std::string_view key, float value) const {
  object_.Call("putFloat", key, value);
}
void Bundle::PutDouble(std::string_view key, double value) const {
  object_.Call("putDouble", key, value);
}
void Bundle::PutBoolean(std::string_view key, bool value) const {
  object_.Call("putBoolean", key, value);
}
std::string Bundle::GetString(std::string_view key) const {
  return object_.Call("getString", key).AsString();
}
// Android's getInt answers 0 for an absent key, so ContainsKey is needed to tell that from a
// stored 0.
int32_t Bundle::GetInt(std::string_view key) const {
  return object_.Call("getInt", key).AsInt();
}
int64_t Bundle::GetLong(std::string_view key) const {
  return object_.Call("getLong", key).AsLong();
}
bool Bundle::ContainsKey(std::string_view key) const {
  return object_.Call("containsKey", key).AsBool();
}
int Bundle::Size() const {
  return object_.Call("size").AsInt();
}

HashMap::HashMap() : object_(java::New(kHashMapClass)) {}
HashMap::HashMap(java::Object object) : object_(std::move(object)) {}
// Java's put returns the previous value for the key, which is dropped here.
void HashMap::Put(std::string_view key, std::string_view value) const {
  object_.Call("put", key, value);
}
// Returned boxed, unlike the Bundle getters: a Java map can hold values of any class, so the
// caller picks the conversion.
Value HashMap::Get(std::string_view key) const {
  return object_.Call("get", key);
}
bool HashMap::ContainsKey(std::string_view key) const {
  return object_.Call("containsKey", key).AsBool();
}
int HashMap::Size() const {
  return object_.Call("size").AsInt();
}

// parse is a static Java method, so it is called on the class, and the object it returns is
// wrapped.
Uri Uri::Parse(std::string_view text) {
  return Uri(java::Class::Find(kUriClass).CallStatic("parse", text).AsObject());
}
std::string Uri::ToString() const {
  return object_.Call("toString").AsString();
}
std::string Uri::Scheme() const {
  return object_.Call("getScheme").AsString();
}

Intent::Intent() : object_(java::New(kIntentClass)) {}
Intent::Intent(std::string_view action) : object_(java::New(kIntentClass, action)) {}
// Java calls need the wrapped object, not the C++ wrapper, hence data.object(); the arguments
// given select the Java constructor.
Intent::Intent(std::string_view action, const Uri& data)
    : object_(java::New(kIntentClass, action, data.object())) {}
// Returns this wrapper rather than Java's own result, so calls chain:
// intent.SetData(uri).AddCategory(name).
Intent& Intent::SetData(const Uri& data) {
  object_.Call("setData", data.object());
  return *this;
}
Intent& Intent::AddCategory(std::string_view category) {
  object_.Call("addCategory", category);
  return *this;
}
std::string Intent::Action() const {
  return object_.Call("getAction").AsString();
}
std::string Intent::DataString() const {
  return object_.Call("getDataString").AsString();
}
bool Intent::HasCategory(std::string_view category) const {
  return object_.Call("hasCategory", category).AsBool();
}
// On Android this gives a ComponentName, while PackageManager::ResolveActivity gives a
// ResolveInfo; both are null when no activity matches.
java::Object Intent::ResolveActivity(const PackageManager& pm) const {
  return object_.Call("resolveActivity", pm.object()).AsObject();
}

// Android raises NameNotFoundException for a package that is not installed, rather than returning
// null.
java::Object PackageManager::GetPackageInfo(std::string_view packageName, int flags) const {
  return object_.Call("getPackageInfo", packageName, flags).AsObject();
}
java::Object PackageManager::ResolveActivity(const Intent& intent, int flags) const {
  return object_.Call("resolveActivity", intent.object(), flags).AsObject();
}

// Reads the static field afresh on each call, so a replaced activity is picked up. Without the
// player class the result wraps an empty object, which callers must allow for.
Activity Activity::Current() {
  java::Class player = java::Class::Find(kPlayerClass);
  return Activity(player ? player.GetStatic(kCurrentActivityField).AsObject() : java::Object());
}
// The callback moves into a Java Runnable. Android runs it at once on the UI thread and otherwise
// queues it, so it may run after this returns and what it captures must live that long.
void Activity::RunOnUiThread(Callback<void()> fn) const {
  object_.Call("runOnUiThread", java::MakeRunnable(std::move(fn)));
}
java::Object Activity::GetApplication() const {
  return object_.Call("getApplication").AsObject();
}
PackageManager Activity::GetPackageManager() const {
  return PackageManager(object_.Call("getPackageManager").AsObject());
}
std::string Activity::GetPackageName() const {
  return object_.Call("getPackageName").AsString();
}
// Android raises ActivityNotFoundException when nothing can handle the intent; ResolveActivity can
// ask beforehand.
void Activity::StartActivity(const Intent& intent) const {
  object_.Call("startActivity", intent.object());
}
// With nonRoot false, Android moves the task only if this activity is its root, and otherwise
// answers false.
bool Activity::MoveTaskToBack(bool nonRoot) const {
  return object_.Call("moveTaskToBack", nonRoot).AsBool();
}

}  // namespace ostrel::android
