#pragma once
// The Android framework pieces the game's bridges use, over Java.h: the current activity with
// its UI thread, Bundle, HashMap, Uri, Intent and the package manager. Each wrapper method is one
// real Java call through the interop layer (so it is recorded like any other) and throws
// java::Exception when Java would throw. Wrappers are cheap handles; copies share the object.
// Threads: as Android allows, any thread, unless a comment says otherwise. Before the Java
// runtime has started, the constructors throw java.lang.ClassNotFoundException and there is no
// current activity.
//
// Sections: [Names] [Bundle] [HashMap] [Uri] [Intent] [Package manager] [Activity] [Desktop]
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Java.h"

namespace ostrel::android {

// [Names] -------------------------------------------------------------------------------------
inline constexpr std::string_view kBundleClass = "android.os.Bundle";
inline constexpr std::string_view kHashMapClass = "java.util.HashMap";
inline constexpr std::string_view kUriClass = "android.net.Uri";
inline constexpr std::string_view kIntentClass = "android.content.Intent";
inline constexpr std::string_view kActivityClass = "android.app.Activity";
// The game's player: its static field "currentActivity" holds the running activity.
inline constexpr std::string_view kPlayerClass = "org.ostrel.player.OstrelPlayer";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

inline constexpr std::string_view kActionView = "android.intent.action.VIEW";
inline constexpr std::string_view kActionMain = "android.intent.action.MAIN";
inline constexpr std::string_view kCategoryBrowsable = "android.intent.category.BROWSABLE";
inline constexpr std::string_view kNameNotFoundException =
    "android.content.pm.PackageManager$NameNotFoundException";
inline constexpr std::string_view kActivityNotFoundException = "android.content.ActivityNotFoundException";

// [Bundle] ------------------------------------------------------------------------------------
// `android.os.Bundle`: typed entries by key; the put-method used is part of what a library sees.
class Bundle {
 public:
  Bundle();                              // new Bundle()
  explicit Bundle(java::Object object);  // wraps an existing Bundle (or null)
  void PutString(std::string_view key, std::string_view value) const;
  void PutInt(std::string_view key, int32_t value) const;
  void PutLong(std::string_view key, int64_t value) const;
  void PutFloat(std::string_view key, float value) const;
  void PutDouble(std::string_view key, double value) const;
  void PutBoolean(std::string_view key, bool value) const;
  std::string GetString(std::string_view key) const;  // "" when missing (Java: null)
  int32_t GetInt(std::string_view key) const;         // 0 when missing or of another type
  int64_t GetLong(std::string_view key) const;
  bool ContainsKey(std::string_view key) const;
  int Size() const;
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

// [HashMap] -----------------------------------------------------------------------------------
// `java.util.HashMap` of strings, as the bridges fill it.
class HashMap {
 public:
  HashMap();                              // new HashMap()
  explicit HashMap(java::Object object);  // wraps an existing map (or null)
  void Put(std::string_view key, std::string_view value) const;
  java::Value Get(std::string_view key) const;  // null when missing
  bool ContainsKey(std::string_view key) const;
  int Size() const;
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

// [Uri] ---------------------------------------------------------------------------------------
class Uri {
 public:
  static Uri Parse(std::string_view text);  // Uri.parse(text); never fails, like Android's
  explicit Uri(java::Object object) : object_(std::move(object)) {}
  std::string ToString() const;
  std::string Scheme() const;  // "https", "market"; "" when none
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

class PackageManager;

// [Intent] ------------------------------------------------------------------------------------
class Intent {
 public:
  Intent();                                          // new Intent()
  explicit Intent(std::string_view action);          // new Intent(action)
  Intent(std::string_view action, const Uri& data);  // new Intent(action, data)
  explicit Intent(java::Object object) : object_(std::move(object)) {}
  Intent& SetData(const Uri& data);
  Intent& AddCategory(std::string_view category);
  std::string Action() const;
  std::string DataString() const;  // "" when no data
  bool HasCategory(std::string_view category) const;
  // The component that would handle the intent (a ComponentName), or null when no app does.
  java::Object ResolveActivity(const PackageManager& pm) const;
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

// [Package manager] ---------------------------------------------------------------------------
class PackageManager {
 public:
  explicit PackageManager(java::Object object) : object_(std::move(object)) {}
  // getPackageInfo(name, flags): a PackageInfo with the fields packageName, versionName,
  // versionCode, firstInstallTime and lastUpdateTime (ms since 1970). Throws
  // kNameNotFoundException for a package that is not installed.
  java::Object GetPackageInfo(std::string_view packageName, int flags = 0) const;
  // resolveActivity(intent, flags): a ResolveInfo, or null when no app handles the intent.
  java::Object ResolveActivity(const Intent& intent, int flags = 0) const;
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

// [Activity] ----------------------------------------------------------------------------------
// The running activity. It has its own UI thread, separate from the game's main thread.
class Activity {
 public:
  // The player's "currentActivity" static field; null before the runtime has started.
  static Activity Current();
  explicit Activity(java::Object object) : object_(std::move(object)) {}
  explicit operator bool() const { return static_cast<bool>(object_); }

  // Runs `fn` on the activity's UI thread: at once when called there, else queued in order.
  void RunOnUiThread(Callback<void()> fn) const;
  java::Object GetApplication() const;  // the android.app.Application
  PackageManager GetPackageManager() const;
  std::string GetPackageName() const;
  // Throws kActivityNotFoundException when no app handles the intent.
  void StartActivity(const Intent& intent) const;
  // Sends the app to the background; true when it moved.
  bool MoveTaskToBack(bool nonRoot) const;
  const java::Object& object() const { return object_; }

 private:
  java::Object object_;
};

// [Desktop] -----------------------------------------------------------------------------------
// What the desktop framework answers from, for tests and automation.
namespace desktop {
// Stored-settings string: package identifiers installed beside the game, separated by commas or
// whitespace. The game's own package is always installed.
inline constexpr std::string_view kInstalledPackagesKey = "android.installed_packages";
// Data-folder file holding the app's first-install time, written when the folder is first used.
inline constexpr std::string_view kInstallRecordFile = "install.json";
}  // namespace desktop

}  // namespace ostrel::android
