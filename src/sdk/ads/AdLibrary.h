#pragma once
// The desktop ad library, registered under the Android ad library's own class names: one
// interstitial, one rewarded video and one banner, loaded on a worker thread in game time and
// shown through an AdPresenter. Listener calls always come from the worker thread.
#include <memory>
#include <string_view>

#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdSlot.h"
#include "sdk/ads/HeadlessAdPresenter.h"

namespace ostrel::sdk {

inline constexpr std::string_view kAdSdkClass = "org.orbis.halden.game.openapi.HaldenGameAdSDK";
inline constexpr std::string_view kInterstitialAdClass = "org.orbis.halden.game.openapi.InterstitialAd";
inline constexpr std::string_view kRewardVideoAdClass = "org.orbis.halden.game.openapi.RewardVideoAd";
inline constexpr std::string_view kBannerAdClass = "org.orbis.halden.game.openapi.BannerAd";
inline constexpr std::string_view kAdLoadListener = "org.orbis.halden.game.ads.listener.AdLoadListener";
inline constexpr std::string_view kInterstitialListener =
    "org.orbis.halden.game.ads.listener.GameInterstitialAdListener";
inline constexpr std::string_view kRewardListener = "org.orbis.halden.game.ads.listener.GameRewardAdListener";
inline constexpr std::string_view kBannerListener =
    "org.orbis.halden.game.ads.listener.GameBannerEventAdListener";

struct AdLibrary {
  // Main thread, after java::Runtime::Start. Registers the classes and starts the worker; the
  // library is removed again by Runtime::Shutdown. Calling it again only sets the options.
  static void Install(const AdOptions& options = {});
  static bool IsInstalled();
  // Any thread; a changed mode applies from the next load or show.
  static void SetOptions(const AdOptions& options);
  static AdOptions Options();
  // Main thread. The window's overlay; null returns to the headless presenter.
  static void SetPresenter(std::shared_ptr<AdPresenter> presenter);
  // Main thread. The headless presenter, or null while another presenter is set.
  static HeadlessAdPresenter* Headless();
};

}  // namespace ostrel::sdk
