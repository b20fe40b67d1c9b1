// android.content.pm.PackageManager with PackageInfo and ResolveInfo, answered from the stored
// settings (installed packages) and the data folder (the app's first-install time).
#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/java/Text.h"
#include "engine/java/framework/Framework.h"
#include "engine/java/framework/IntentState.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Settings.h"

namespace ostrel::java::framework {

namespace {

// Written by LoadInstallRecord and read from any thread without a lock; 0 until the record is
// loaded.
std::atomic<int64_t> g_firstInstallMs{0};
// Guards g_installed, which the main thread replaces while other threads may be copying it.
std::mutex g_installedMutex;
std::vector<std::string> g_installed;  // last read on the main thread

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The game's own package always comes first, and repeats are dropped. With the game as "g", the
// text "a, b;a g" gives g, a, b.
std::vector<std::string> ParsePackageList(std::string_view text) {
  std::vector<std::string> out{App::PackageName()};
  std::string current;
  // Ends the current name. Two separators in a row, as in ", ", leave it empty and add nothing.
  auto flush = [&] {
    if (!current.empty() && std::find(out.begin(), out.end(), current) == out.end()) out.push_back(current);
    current.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  // The last name has no separator after it, so it is added here.
  flush();
  return out;
}

// Only the game itself has a real version and install time; other packages report "1.0" and times
// of 0. The update time equals the first-install time, and versionCode is 1 for all.
Object PackageInfoFor(const std::string& packageName) {
  Object info = MakeObject("android.content.pm.PackageInfo");
  const bool own = packageName == App::PackageName();
  info.Set("packageName", Value(packageName));
  info.Set("versionName", Value(own ? App::Version() : std::string("1.0")));
  info.Set("versionCode", Value(1));
  info.Set("firstInstallTime", Value(own ? FirstInstallTimeMs() : int64_t{0}));
  info.Set("lastUpdateTime", Value(own ? FirstInstallTimeMs() : int64_t{0}));
  return info;
}

}  // namespace

// The main thread reads the setting again on each call, so a change shows at once. Another thread
// that asks before the main thread has done so stores a list of just the game's own package, which
// stays until the main thread next calls. The result is a copy, usable after the lock is released.
std::vector<std::string> InstalledPackages() {
  std::lock_guard lock(g_installedMutex);
  if (IsMainThread() || g_installed.empty())
    g_installed =
        ParsePackageList(IsMainThread() ? Settings::GetString(android::desktop::kInstalledPackagesKey) : "");
  return g_installed;
}

// Names must match exactly; the empty name is never installed.
bool IsInstalled(std::string_view packageName) {
  if (packageName.empty()) return false;
  for (const std::string& p : InstalledPackages())
    if (p == packageName) return true;
  return false;
}

int64_t FirstInstallTimeMs() {
  return g_firstInstallMs.load();
}

// A record is two short fields; a larger file is damaged and recorded anew.
constexpr size_t kMaxInstallRecordBytes = 64 << 10;

// A missing file goes straight to recording the current time; one that does not parse, or has no
// number of 0 or more under "firstInstallTime", is warned about first and then replaced.
void LoadInstallRecord() {
  const std::string path = Files::DataPath(android::desktop::kInstallRecordFile);
  if (auto text = Files::ReadText(path, kMaxInstallRecordBytes)) {
    std::string error;
    auto json = Json::Parse(*text, &error);
    // -1 stands for both a failed parse and a missing field, so one test covers them. A stored 0
    // is valid.
    const double ms = json ? (*json)["firstInstallTime"].AsNumber(-1) : -1;
    if (ms >= 0) {
      g_firstInstallMs.store(static_cast<int64_t>(ms));
      return;
    }
    Log::Warn(Cat(path, ": unreadable install record (", json ? "no firstInstallTime" : error,
                  "); recording a new first-install time"));
  }
  const int64_t now = NowMs();
  // Kept in memory before the file is written, so this run has its time whatever becomes of the
  // write.
  g_firstInstallMs.store(now);
  Json record = Json::MakeObject();
  record.Set("packageName", Json(App::PackageName()));
  record.Set("firstInstallTime", Json(now));
  Files::WriteAtomic(path, record.Dump(2) + "\n");
}

void RegisterPackageManager() {
  ClassBuilder("android.content.pm.PackageInfo")
      .Field("packageName", "Ljava/lang/String;")
      .Field("versionName", "Ljava/lang/String;")
      .Field("versionCode", "I")
      .Field("firstInstallTime", "J")
      .Field("lastUpdateTime", "J")
      .Register();
  ClassBuilder("android.content.pm.ResolveInfo").Field("resolvePackageName", "Ljava/lang/String;").Register();

  ClassBuilder("android.content.pm.PackageManager")
      .StaticField("GET_ACTIVITIES", "I", Value(1))
      .StaticField("MATCH_DEFAULT_ONLY", "I", Value(0x10000))
      .Method("getPackageInfo", "(Ljava/lang/String;I)Landroid/content/pm/PackageInfo;",
              [](const Object&, Args a) {
                const std::string name = a[0].AsString();
                // Null and unknown names alike end in the exception, which callers use to test
                // whether a package is installed.
                if (a[0].IsNull() || !IsInstalled(name))
                  throw Exception(std::string(android::kNameNotFoundException), name);
                return Value(PackageInfoFor(name));
              })
      .Method("resolveActivity", "(Landroid/content/Intent;I)Landroid/content/pm/ResolveInfo;",
              [](const Object&, Args a) {
                Object component = ResolveIntent(a[0].AsObject());
                // Null tells Java that nothing handles the intent.
                if (!component) return Value();
                Object info = MakeObject("android.content.pm.ResolveInfo");
                info.Set("resolvePackageName", component.Call("getPackageName"));
                return Value(info);
              })
      .Method("getLaunchIntentForPackage", "(Ljava/lang/String;)Landroid/content/Intent;",
              [](const Object&, Args a) {
                // The main action plus a package is exactly what ResolveIntent accepts, so the
                // intent returned here resolves to that package for as long as it stays installed.
                const std::string name = a[0].AsString();
                if (!IsInstalled(name)) return Value();
                Object intent = New("android.content.Intent", android::kActionMain);
                intent.Call("setPackage", name);
                return Value(intent);
              })
      .Register();
}

}  // namespace ostrel::java::framework
