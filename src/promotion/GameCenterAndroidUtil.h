#pragma once
// The promotion module's Android operations: the current activity, links with a store fallback,
// the native game-center screen, installed packages, the first-install time and the client id.
// Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Android.h"
#include "platform/Java.h"

namespace GameCenter::Util {

class GameCenterAndroidUtil {
 public:
  static ostrel::android::Activity CurrentActivity();
  // Queues `cb` for the activity's UI thread and returns at once.
  static void RunOnUiThread(std::function<void()> cb);
  // Sends the app to the background, from the UI thread.
  static void BackToHome();
  // A view intent for `link`; when no app takes it, a store link goes to the store's web page.
  // A link nothing can open is logged and dropped: it comes from a server.
  static void OpenUrl(std::string_view link);
  // `activityName.startActivity(activity, own package)`.
  static void StartGameCenterActivity(std::string_view activityName);
  // The analytics library's client id; "test" when it has none.
  static std::string GetCId();
  static bool IsInstalled(std::string_view packageName);
  // The app's own first-install time; 1970-01-01 when it cannot be read.
  static std::chrono::system_clock::time_point GetFirstInstallTime();

  // The store's web page for "market://details?id=" links.
  static constexpr std::string_view MarketPrefix = "market://details?id=";
  static constexpr std::string_view StoreWebPrefix = "https://play.google.com/store/apps/details?id=";

 private:
  static ostrel::java::Object GetPackageInfo(std::string_view packageName);
};

}  // namespace GameCenter::Util
