#pragma once
// An older set of Android helpers kept beside GameCenterAndroidUtil; nothing in the game calls it.
// Main thread.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Android.h"
#include "platform/Java.h"

namespace GameCenter::Util {

class PlatformUtil {
 public:
  using runCallback = std::function<void()>;

  // A java.lang.Runnable that calls its callback, if any.
  class AndroidRunable {
   public:
    explicit AndroidRunable(runCallback cb) : cb_(std::move(cb)) {}
    ostrel::java::Object Proxy() const;

   private:
    runCallback cb_;
  };

  static ostrel::android::Activity currentActivity();
  static void runOnUIThread(runCallback cb);
  static void BackToHome();
  // A browsable view intent for `lnk`, without a store fallback.
  static void OpenUrl(std::string_view lnk);
  static std::string GetCurrentLanguage();
};

}  // namespace GameCenter::Util
