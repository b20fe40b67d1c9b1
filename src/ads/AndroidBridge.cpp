/*
 * Turns the ad operations into static Java calls looked up by method name. Most go through
 * PostStatic, which packs the arguments and hands the call to RunOnUiThread; QueryStatic asks a
 * yes/no question on the spot, and CallStaticHere serves the banner event listener and Destroy
 * without posting. Callbacks are first wrapped into Java listener objects. The class handles and
 * the activity read by the constructor are shared by all these paths.
 */
#include "ads/AndroidBridge.h"

#include <algorithm>
#include <stdexcept>

#include "ads/BannerListener.h"
#include "ads/InterstitialListener.h"
#include "ads/LoadListener.h"
#include "ads/RewardListener.h"
#include "platform/App.h"

using namespace ostrel;

namespace Halden::Library {

namespace {
// Errors inside the library are its own business: the game only sees them in the log.
void LogJavaError(const std::string& what, const java::Exception& e) {
  Log::Error("AndroidBridge: " + what + " failed: " + e.what());
}
}  // namespace

IBridge& AndroidBridge::Instance() {
  // Held by pointer and never deleted, so no destructor runs at exit. The rebuild below assigns
  // into the same object, which keeps references already given out valid, such as the pointer
  // HaldenADManager stores.
  static AndroidBridge* bridge = new AndroidBridge();
  // Made before the Java runtime was up, it found no classes: look them up again once they exist.
  if (!bridge->_rewardJavaClass && java::Class::Find(RewardClassName)) *bridge = AndroidBridge();
  return *bridge;
}

AndroidBridge::AndroidBridge()
    : _interstitialJavaClass(java::Class::Find(InterstitialClassName)),
      _rewardJavaClass(java::Class::Find(RewardClassName)),
      _bannerJavaClass(java::Class::Find(BannerClassName)),
      _haldenGameAdSdkClass(java::Class::Find(HaldenGameAdSdkClassName)),
      _currentActivity(android::Activity::Current()) {}

void AndroidBridge::RunOnUiThread(Callback<void()> ation) {
  if (!_currentActivity) return;
  try {
    _currentActivity.RunOnUiThread(std::move(ation));
  } catch (const java::Exception& e) {
    LogJavaError("runOnUiThread", e);
  }
}

void AndroidBridge::PostStatic(const java::Class& cls, const char* method,
                               std::initializer_list<java::Value> args) {
  if (!cls) return;
  if (args.size() > kMaxPostedArgs)
    throw std::logic_error(std::string("AndroidBridge: too many arguments for ") + method);
  // The class handle and arguments are copied because the initializer list is gone once this
  // method returns. The method name stays a bare pointer, so it must outlive the posted call, as a
  // string literal does.
  PostedCall call{cls, method, {}, args.size()};
  std::copy(args.begin(), args.end(), call.args.begin());
  RunOnUiThread([call = std::move(call)] {
    // The count trims the fixed array to what was passed: initADSDK has one argument, so the
    // second slot stays out, and loadAd gets an empty span.
    call.cls.CallStaticWith(call.method, std::span<const java::Value>(call.args.data(), call.count));
  });
}

// A false answer can mean no, a missing class or a Java failure; of these, just the failure leaves
// a log line.
bool AndroidBridge::QueryStatic(const java::Class& cls, const char* method) {
  if (!cls) return false;
  try {
    return cls.CallStatic(method).AsBool();
  } catch (const java::Exception& e) {
    LogJavaError(method, e);
    return false;
  }
}

void AndroidBridge::CallStaticHere(const java::Class& cls, const char* method,
                                   std::initializer_list<java::Value> args) {
  if (!cls) return;
  try {
    // The call finishes before the list goes out of scope, so the arguments need no copy and
    // kMaxPostedArgs does not apply.
    cls.CallStaticWith(method, std::span<const java::Value>(args.begin(), args.size()));
  } catch (const java::Exception& e) {
    LogJavaError(method, e);
  }
}

void AndroidBridge::Init() {
  if (!_currentActivity) return;
  java::Object application;
  try {
    application = _currentActivity.GetApplication();
  } catch (const java::Exception& e) {
    LogJavaError("getApplication", e);
    // Without the application object initADSDK has no argument to pass, so it is not posted.
    return;
  }
  PostStatic(_haldenGameAdSdkClass, "initADSDK", {application});
}

void AndroidBridge::SetHaldenConsentEnable(bool enable) {
  PostStatic(_haldenGameAdSdkClass, "setHaldenConsentEnable", {_currentActivity.object(), enable});
}

bool AndroidBridge::GetHaldenConsentEnable() {
  return QueryStatic(_haldenGameAdSdkClass, "isHaldenConsentEnable");
}

void AndroidBridge::SetLoadInterstitialAdListener(AdAction onSuccess, AdFailAction onFail) {
  // PostStatic would make this test too, but only after a Java listener had been built for
  // nothing.
  if (!_interstitialJavaClass) return;
  PostStatic(_interstitialJavaClass, "setAdLoadStatusListener",
             {LoadListener(std::move(onSuccess), std::move(onFail)).ToJava()});
}

void AndroidBridge::LoadInterstitialAd() {
  PostStatic(_interstitialJavaClass, "loadAd");
}

bool AndroidBridge::IsInterstitialAdReady() {
  return QueryStatic(_interstitialJavaClass, "isAdReady");
}

void AndroidBridge::SetShowInterstitialAdListener(AdAction onAdShowed, AdAction onAdClicked,
                                                  AdAction onAdClosed) {
  if (!_interstitialJavaClass) return;
  // InterstitialListener takes closed first and showed last, the reverse of this method's
  // parameters. All three are AdAction, so the types do not reveal a mix-up.
  PostStatic(
      _interstitialJavaClass, "setAdListener",
      {InterstitialListener(std::move(onAdClosed), std::move(onAdClicked), std::move(onAdShowed)).ToJava()});
}

void AndroidBridge::ShowInterstitialAd() {
  PostStatic(_interstitialJavaClass, "showAd");
}

void AndroidBridge::SetLoadRewardAdListener(AdAction onSuccess, AdFailAction onFail) {
  if (!_rewardJavaClass) return;
  PostStatic(_rewardJavaClass, "setAdLoadStatusListener",
             {LoadListener(std::move(onSuccess), std::move(onFail)).ToJava()});
}

void AndroidBridge::LoadRewardAd() {
  PostStatic(_rewardJavaClass, "loadAd");
}

bool AndroidBridge::IsRewardAdReady() {
  return QueryStatic(_rewardJavaClass, "isAdReady");
}

void AndroidBridge::SetShowRewardAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed,
                                            AdAction onAdReward) {
  if (!_rewardJavaClass) return;
  PostStatic(_rewardJavaClass, "setAdListener",
             {RewardListener(std::move(onAdShowed), std::move(onAdClicked), std::move(onAdClosed),
                             std::move(onAdReward))
                  .ToJava()});
}

void AndroidBridge::ShowRewardAd() {
  PostStatic(_rewardJavaClass, "showAd");
}

void AndroidBridge::SetLoadBannerAdListener(AdAction onSuccess, AdFailAction onFail) {
  if (!_bannerJavaClass) return;
  PostStatic(_bannerJavaClass, "setAdLoadStatusListener",
             {LoadListener(std::move(onSuccess), std::move(onFail)).ToJava()});
}

void AndroidBridge::LoadBannerAd() {
  PostStatic(_bannerJavaClass, "loadAd");
}

bool AndroidBridge::IsBannerAdRready() {
  return QueryStatic(_bannerJavaClass, "isAdReady");
}

void AndroidBridge::SetShowBannerAdListener(AdAction onAdImpressed, AdAction onAdClicked) {
  if (!_bannerJavaClass) return;
  // Unlike the other listener setters this one calls Java directly, on the caller's thread.
  CallStaticHere(_bannerJavaClass, "setAdListener",
                 {BannerListener(std::move(onAdImpressed), std::move(onAdClicked)).ToJava()});
}

void AndroidBridge::ShowBannerAd(BannerAdPosition bannerAdPosition) {
  // Any position other than TOP is sent as "b".
  PostStatic(_bannerJavaClass, "showAd", {bannerAdPosition == BannerAdPosition::TOP ? "t" : "b"});
}

void AndroidBridge::HideBannerAd() {
  PostStatic(_bannerJavaClass, "hideBannerAd");
}

void AndroidBridge::Destroy() {
  // At process exit the Java side may already be gone; then there is nothing left to tell.
  if (!java::Class::Find(HaldenGameAdSdkClassName)) return;
  // Not posted, so the call has been made by the time Destroy returns.
  CallStaticHere(_haldenGameAdSdkClass, "onDestory");
}

}  // namespace Halden::Library
