// android.content.Intent and ComponentName. Which app would handle an intent is decided here:
// http(s) views go to the desktop browser, a launch intent to an installed package goes to that
// package; nothing handles market:// or any other scheme.
#include <algorithm>

#include "engine/java/framework/Framework.h"
#include "engine/java/framework/IntentState.h"
#include "platform/Android.h"

namespace ostrel::java::framework {

// An intent without data and one whose data object carries no UriState both give "".
std::string IntentDataString(const IntentState& intent) {
  if (!intent.data) return {};
  auto uri = GetNativeState<UriState>(intent.data);
  return uri ? uri->text : std::string();
}

std::string WebAddressOf(const IntentState& intent) {
  if (intent.action != android::kActionView || !intent.data) return {};
  auto uri = GetNativeState<UriState>(intent.data);
  if (!uri) return {};
  const std::string scheme = uri->Scheme();
  if (scheme != "http" && scheme != "https") return {};
  // The limit counts bytes: 4096 pass, 4097 do not.
  if (uri->text.size() > 4096) return {};
  // Bytes are read as unsigned, so those of UTF-8 letters (0x80 and up) pass. As signed char they
  // would be negative and fall under the 0x20 test. A space, tab, line break or DEL anywhere
  // rejects the whole address.
  for (unsigned char c : uri->text)
    if (c <= 0x20 || c == 0x7f) return {};
  return uri->text;
}

namespace {

// Fills the same two fields as the registered ComponentName constructor, which the Java getters
// then read.
Object MakeComponent(std::string package, std::string cls) {
  Object c = MakeObject("android.content.ComponentName");
  c.Set("mPackage", Value(std::move(package)));
  c.Set("mClass", Value(std::move(cls)));
  return c;
}

// Returns self, as the builder-style setters of Intent do.
template <class F>
MethodFn Setter(F&& apply) {
  // Runs `apply` with the intent's mutex held, so it may touch the state freely but must not lock
  // it again: std::mutex is not recursive. Returning self lets Java code chain the calls.
  return [apply = std::forward<F>(apply)](const Object& self, Args a) {
    auto& s = Native<IntentState>(self);
    std::lock_guard lock(s.mutex);
    apply(s, a);
    return Value(self);
  };
}

}  // namespace

// The component that handles `intent`, or null. Shared with the package manager.
Object ResolveIntent(const Object& intent) {
  // An object without IntentState, a null result included, is handled by nothing. The lock covers
  // both tests, so action, data and package are read as one consistent set. IsInstalled takes the
  // package list's mutex inside it; code holding that mutex must therefore not lock an intent.
  auto state = GetNativeState<IntentState>(intent);
  if (!state) return {};
  std::lock_guard lock(state->mutex);
  if (!WebAddressOf(*state).empty()) return MakeComponent("org.ostrel.desktop", "org.ostrel.desktop.Browser");
  // Both the main action and an installed package are needed. The class name is built from the
  // package, not looked up: "a.b" gives "a.b.MainActivity".
  if (state->action == android::kActionMain && !state->package.empty() && IsInstalled(state->package))
    return MakeComponent(state->package, state->package + ".MainActivity");
  return {};
}

void RegisterIntent() {
  ClassBuilder("android.content.ComponentName")
      .Constructor("(Ljava/lang/String;Ljava/lang/String;)V",
                   [](const Object& self, Args a) {
                     self.Set("mPackage", a[0]);
                     self.Set("mClass", a[1]);
                   })
      .Field("mPackage", "Ljava/lang/String;")
      .Field("mClass", "Ljava/lang/String;")
      .Method("getPackageName", "()Ljava/lang/String;",
              [](const Object& self, Args) { return self.Get("mPackage"); })
      .Method("getClassName", "()Ljava/lang/String;",
              [](const Object& self, Args) { return self.Get("mClass"); })
      .Register();

  // Shared by the three constructors. The state is filled before it is attached to the object, so
  // it needs no lock here. The constructors capture `init` by value, because they outlive this
  // function.
  auto init = [](const Object& self, std::string action, Object data) {
    auto s = std::make_shared<IntentState>();
    s->action = std::move(action);
    s->data = std::move(data);
    SetNativeState(self, std::move(s));
  };
  // setFlags replaces the whole set while addFlags ORs into it: setFlags(1) then addFlags(4) gives
  // 5, and setFlags(2) after that gives 2.
  ClassBuilder("android.content.Intent")
      .StaticField("ACTION_VIEW", "Ljava/lang/String;", Value(android::kActionView))
      .StaticField("ACTION_MAIN", "Ljava/lang/String;", Value(android::kActionMain))
      .StaticField("CATEGORY_BROWSABLE", "Ljava/lang/String;", Value(android::kCategoryBrowsable))
      .StaticField("FLAG_ACTIVITY_NEW_TASK", "I", Value(0x10000000))
      .Constructor("()V", [init](const Object& self, Args) { init(self, {}, {}); })
      .Constructor("(Ljava/lang/String;)V",
                   [init](const Object& self, Args a) { init(self, a[0].AsString(), {}); })
      .Constructor("(Ljava/lang/String;Landroid/net/Uri;)V",
                   [init](const Object& self, Args a) { init(self, a[0].AsString(), a[1].AsObject()); })
      .Method("setAction", "(Ljava/lang/String;)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) { s.action = a[0].AsString(); }))
      .Method("setData", "(Landroid/net/Uri;)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) { s.data = a[0].AsObject(); }))
      .Method("addCategory", "(Ljava/lang/String;)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) {
                // A category is kept once, in the order of first adding, so adding it again
                // changes nothing.
                std::string c = a[0].AsString();
                if (std::find(s.categories.begin(), s.categories.end(), c) == s.categories.end())
                  s.categories.push_back(c);
              }))
      .Method("setPackage", "(Ljava/lang/String;)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) { s.package = a[0].AsString(); }))
      .Method("addFlags", "(I)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) { s.flags |= a[0].AsInt(); }))
      .Method("setFlags", "(I)Landroid/content/Intent;",
              Setter([](IntentState& s, Args a) { s.flags = a[0].AsInt(); }))
      .Method("getFlags", "()I",
              [](const Object& self, Args) {
                auto& s = Native<IntentState>(self);
                std::lock_guard lock(s.mutex);
                return Value(s.flags);
              })
      .Method("getAction", "()Ljava/lang/String;",
              [](const Object& self, Args) {
                auto& s = Native<IntentState>(self);
                std::lock_guard lock(s.mutex);
                // The state has no separate mark for "no action": a default-constructed intent and
                // one set to an empty action both read back as null.
                return s.action.empty() ? Value() : Value(s.action);
              })
      .Method("getData", "()Landroid/net/Uri;",
              [](const Object& self, Args) {
                auto& s = Native<IntentState>(self);
                std::lock_guard lock(s.mutex);
                return Value(s.data);
              })
      .Method("getDataString", "()Ljava/lang/String;",
              [](const Object& self, Args) {
                auto& s = Native<IntentState>(self);
                std::lock_guard lock(s.mutex);
                // IntentDataString relies on the lock taken above. Its "" becomes null for Java.
                std::string text = IntentDataString(s);
                return text.empty() ? Value() : Value(text);
              })
      .Method("hasCategory", "(Ljava/lang/String;)Z",
              [](const Object& self, Args a) {
                // Categories compare exactly, upper and lower case being different.
                auto& s = Native<IntentState>(self);
                std::lock_guard lock(s.mutex);
                return Value(std::find(s.categories.begin(), s.categories.end(), a[0].AsString()) !=
                             s.categories.end());
              })
      .Method("resolveActivity", "(Landroid/content/pm/PackageManager;)Landroid/content/ComponentName;",
              [](const Object& self, Args a) {
                // The package manager is only checked for null; the answer comes from
                // ResolveIntent, as it does for PackageManager.resolveActivity. ResolveIntent
                // locks the intent itself, so no lock may be held here.
                if (a[0].IsNull()) throw Exception("java.lang.NullPointerException", "resolveActivity(null)");
                return Value(ResolveIntent(self));
              })
      .Register();
}

}  // namespace ostrel::java::framework
