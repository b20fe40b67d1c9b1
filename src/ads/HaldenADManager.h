#pragma once
// The game's way into the ad bridge. Works from Init on; before it, every operation does nothing
// and every query answers false.
#include "ads/IBridge.h"

namespace Halden::Library {

class HaldenADManager {
 public:
  // Main thread. Takes the bridge and creates the ad dispatcher. The library itself is expected
  // to be initialised already, so the bridge's own Init is not called.
  static void Init();

  static bool IsInterstitialAdReady();
  static bool IsRewardAdReady();
  static bool IsBannerAdRready();

  static void SetLoadInterstitialAdListener(AdAction onSuccess, AdFailAction onFail);
  static void SetShowInterstitialAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed);
  static void SetLoadRewardAdListener(AdAction onSuccess, AdFailAction onFail);
  static void SetShowRewardAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed,
                                      AdAction onAdReward);
  static void SetLoadBannerAdListener(AdAction onSuccess, AdFailAction onFail);
  static void SetShowBannerAdListener(AdAction onAdImpressed, AdAction onAdClicked);

  static void LoadInterstitialAd();
  static void ShowInterstitialAd();
  static void LoadRewardAd();
  static void ShowRewardAd();
  static void LoadBannerAd();
  static void ShowBannerAd(BannerAdPosition bannerAdPosition);
  static void HideBannerAd();
  // Tells the library to shut down; the ad dispatcher calls this when it goes.
  static void Destroy();

  // Absent until Init. Tests swap it to start from a clean facade.
  static IBridge* _bridge;
};

}  // namespace Halden::Library
