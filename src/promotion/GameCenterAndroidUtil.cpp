/*
 * Wraps Android calls made through the current activity: opening links, moving the app back,
 * starting a native screen and reading package data. CurrentActivity asks for the activity anew on
 * each call. Package questions share GetPackageInfo, which turns a failed query into null, so
 * IsInstalled and GetFirstInstallTime test the result instead of catching the lookup error.
 */
#include "promotion/GameCenterAndroidUtil.h"

#include "platform/App.h"

using namespace ostrel;

namespace GameCenter::Util {

namespace {
constexpr std::string_view kAnalyticsClass = "com.quillfin.library.QuillFinSDK";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, or the loop would never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}
}  // namespace

android::Activity GameCenterAndroidUtil::CurrentActivity() {
  return android::Activity::Current();
}

void GameCenterAndroidUtil::RunOnUiThread(std::function<void()> cb) {
  CurrentActivity().RunOnUiThread(std::move(cb));
}

void GameCenterAndroidUtil::BackToHome() {
  android::Activity activity = CurrentActivity();
  // The activity is captured by value because the lambda can run after this method returns. With
  // false, Android moves the task only when this activity is its root.
  RunOnUiThread([activity] { activity.MoveTaskToBack(false); });
}

void GameCenterAndroidUtil::OpenUrl(std::string_view link) {
  android::Activity activity = CurrentActivity();
  try {
    android::Intent intent(android::kActionView, android::Uri::Parse(link));
    intent.AddCategory(android::kCategoryBrowsable);
    if (intent.ResolveActivity(activity.GetPackageManager())) {
      activity.StartActivity(intent);
      return;
    }
    // Only the prefix changes, so the package id and whatever follows it carry over. A link
    // without the prefix is tried again as it stands.
    const std::string web = ReplaceAll(std::string(link), MarketPrefix, StoreWebPrefix);
    activity.StartActivity(android::Intent(android::kActionView, android::Uri::Parse(web)));
  } catch (const java::Exception& e) {
    Log::Warn("promotion: cannot open \"" + std::string(link) + "\": " + e.what());
  }
}

void GameCenterAndroidUtil::StartGameCenterActivity(std::string_view activityName) {
  java::Class::Find(activityName).CallStatic("startActivity", CurrentActivity().object(), App::PackageName());
}

std::string GameCenterAndroidUtil::GetCId() {
  java::Value id = java::Class::Find(kAnalyticsClass).CallStatic("getCID");
  return id.IsNull() ? std::string("test") : id.AsString();
}

java::Object GameCenterAndroidUtil::GetPackageInfo(std::string_view packageName) {
  try {
    return CurrentActivity().GetPackageManager().GetPackageInfo(packageName, 0);
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool GameCenterAndroidUtil::IsInstalled(std::string_view packageName) {
  if (packageName.empty()) return false;
  return static_cast<bool>(GetPackageInfo(packageName));
}

std::chrono::system_clock::time_point GameCenterAndroidUtil::GetFirstInstallTime() {
  using namespace std::chrono;
  java::Object info = GetPackageInfo(App::PackageName());
  if (!info) return system_clock::time_point{};
  try {
    // Android gives this field in milliseconds since the epoch, so 1000 means one second past it.
    return system_clock::time_point{milliseconds(info.Get("firstInstallTime").AsLong())};
  } catch (const java::Exception&) {
    return system_clock::time_point{};
  }
}

}  // namespace GameCenter::Util
