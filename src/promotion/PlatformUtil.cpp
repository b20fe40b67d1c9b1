#include "promotion/PlatformUtil.h"

#include "platform/App.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/Utils.h"

using namespace ostrel;

namespace GameCenter::Util {

java::Object PlatformUtil::AndroidRunable::Proxy() const {
  return java::ProxyBuilder("java.lang.Runnable")
      .On("run",
          [cb = cb_] {
            if (cb) cb();
          })
      .Build();
}

android::Activity PlatformUtil::currentActivity() {
  return GameCenterAndroidUtil::CurrentActivity();
}

void PlatformUtil::runOnUIThread(runCallback cb) {
  currentActivity().object().Call("runOnUiThread", AndroidRunable(std::move(cb)).Proxy());
}

void PlatformUtil::BackToHome() {
  GameCenterAndroidUtil::BackToHome();
}

void PlatformUtil::OpenUrl(std::string_view lnk) {
  Utils::Log("going to open lnk:" + std::string(lnk));
  android::Intent intent(android::kActionView, android::Uri::Parse(lnk));
  intent.AddCategory(android::kCategoryBrowsable);
  currentActivity().StartActivity(intent);
}

std::string PlatformUtil::GetCurrentLanguage() {
  return java::Class::Find("nexel.quillfin.com.nexel.NexelUtil").CallStatic("getCurrentLanguage").AsString();
}

}  // namespace GameCenter::Util
