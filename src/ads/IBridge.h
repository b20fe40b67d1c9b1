#pragma once
// Every operation of the Android advertising library that the game can reach. The library knows
// one interstitial, one rewarded video and one banner; there are no ad unit ids at this level.
#include <string>

#include "platform/Callback.h"

namespace Halden::Library {

enum class BannerAdPosition { TOP = 0, BOTTOM = 1 };

// A plain callback, and one that receives the library's failure reason. Listener reports copy
// them to the main thread's queue; small closures copy without the heap.
using AdAction = ostrel::Callback<void()>;
using AdFailAction = ostrel::Callback<void(const std::string&)>;

class IBridge {
 public:
  virtual ~IBridge() = default;

  virtual void Init() = 0;
  virtual void SetHaldenConsentEnable(bool enable) = 0;
  virtual bool GetHaldenConsentEnable() = 0;

  virtual void SetLoadInterstitialAdListener(AdAction onSuccess, AdFailAction onFail) = 0;
  virtual void LoadInterstitialAd() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void SetShowInterstitialAdListener(AdAction onAdShowed, AdAction onAdClicked,
                                             AdAction onAdClosed) = 0;
  virtual void ShowInterstitialAd() = 0;

  virtual void SetLoadRewardAdListener(AdAction onSuccess, AdFailAction onFail) = 0;
  virtual void LoadRewardAd() = 0;
  virtual bool IsRewardAdReady() = 0;
  virtual void SetShowRewardAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed,
                                       AdAction onAdReward) = 0;
  virtual void ShowRewardAd() = 0;

  virtual void SetLoadBannerAdListener(AdAction onSuccess, AdFailAction onFail) = 0;
  virtual void LoadBannerAd() = 0;
  virtual bool IsBannerAdRready() = 0;
  virtual void SetShowBannerAdListener(AdAction onAdImpressed, AdAction onAdClicked) = 0;
  virtual void ShowBannerAd(BannerAdPosition bannerAdPosition) = 0;
  virtual void HideBannerAd() = 0;

  virtual void Destroy() = 0;
};

}  // namespace Halden::Library
