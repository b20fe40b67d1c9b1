#pragma once
// The ad bridge on Android: static Java calls into the advertising library's four classes.
// Calls that change the library are posted to the activity's UI thread and return at once;
// queries run on the caller's thread. A missing class disables the operations that need it.
#include <array>
#include <initializer_list>

#include "ads/IBridge.h"
#include "platform/Android.h"
#include "platform/Java.h"

namespace Halden::Library {

class AndroidBridge : public IBridge {
 public:
  static constexpr const char* PackageName = "org.orbis.halden.game.openapi.";
  static constexpr const char* HaldenGameAdSdkClassName = "org.orbis.halden.game.openapi.HaldenGameAdSDK";
  static constexpr const char* InterstitialClassName = "org.orbis.halden.game.openapi.InterstitialAd";
  static constexpr const char* RewardClassName = "org.orbis.halden.game.openapi.RewardVideoAd";
  static constexpr const char* BannerClassName = "org.orbis.halden.game.openapi.BannerAd";

  // The single bridge, made on first use (after the Java runtime has started).
  static IBridge& Instance();

  // Looks up the four classes and reads the current activity, once.
  AndroidBridge();

  void Init() override;
  void SetHaldenConsentEnable(bool enable) override;
  bool GetHaldenConsentEnable() override;

  void SetLoadInterstitialAdListener(AdAction onSuccess, AdFailAction onFail) override;
  void LoadInterstitialAd() override;
  bool IsInterstitialAdReady() override;
  void SetShowInterstitialAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed) override;
  void ShowInterstitialAd() override;

  void SetLoadRewardAdListener(AdAction onSuccess, AdFailAction onFail) override;
  void LoadRewardAd() override;
  bool IsRewardAdReady() override;
  void SetShowRewardAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed,
                               AdAction onAdReward) override;
  void ShowRewardAd() override;

  void SetLoadBannerAdListener(AdAction onSuccess, AdFailAction onFail) override;
  void LoadBannerAd() override;
  bool IsBannerAdRready() override;
  void SetShowBannerAdListener(AdAction onAdImpressed, AdAction onAdClicked) override;
  void ShowBannerAd(BannerAdPosition bannerAdPosition) override;
  void HideBannerAd() override;

  void Destroy() override;

 private:
  // Runs `ation` on the activity's UI thread later; dropped without an activity.
  void RunOnUiThread(ostrel::Callback<void()> ation);
  // Posts `cls.method(args)` with the arguments as they are now (at most kMaxPostedArgs).
  void PostStatic(const ostrel::java::Class& cls, const char* method,
                  std::initializer_list<ostrel::java::Value> args = {});
  // `cls.method()` on this thread, false when the class is missing or Java fails.
  static bool QueryStatic(const ostrel::java::Class& cls, const char* method);
  static void CallStaticHere(const ostrel::java::Class& cls, const char* method,
                             std::initializer_list<ostrel::java::Value> args = {});

  // A posted call holds its arguments in place: no call of the library takes more.
  static constexpr size_t kMaxPostedArgs = 2;
  struct PostedCall {
    ostrel::java::Class cls;
    const char* method = nullptr;
    std::array<ostrel::java::Value, kMaxPostedArgs> args;
    size_t count = 0;
  };

  ostrel::java::Class _interstitialJavaClass;
  ostrel::java::Class _rewardJavaClass;
  ostrel::java::Class _bannerJavaClass;
  ostrel::java::Class _haldenGameAdSdkClass;
  ostrel::android::Activity _currentActivity;
};

}  // namespace Halden::Library
