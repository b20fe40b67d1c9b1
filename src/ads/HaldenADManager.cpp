/*
 * Forwards each ad operation to the bridge pointer that Init stores, here the single
 * AndroidBridge. The pointer is the only state, and every operation tests it first, so callers
 * need no check of their own. Callbacks are moved along rather than copied, and their reports come
 * back through the Loom dispatcher that Init also starts.
 */
#include "ads/HaldenADManager.h"

#include "ads/AndroidBridge.h"
#include "ads/HaldenLoom.h"

namespace Halden::Library {

IBridge* HaldenADManager::_bridge = nullptr;

// May be called again: it takes the same bridge, and Loom::Init returns early while a dispatcher
// lives. Without the dispatcher, reports such as the banner listener's would be dropped.
void HaldenADManager::Init() {
  _bridge = &AndroidBridge::Instance();
  Loom::Init();
}

bool HaldenADManager::IsInterstitialAdReady() {
  return _bridge && _bridge->IsInterstitialAdReady();
}

bool HaldenADManager::IsRewardAdReady() {
  return _bridge && _bridge->IsRewardAdReady();
}

bool HaldenADManager::IsBannerAdRready() {
  return _bridge && _bridge->IsBannerAdRready();
}

// Before Init the callbacks are destroyed with the parameters: neither success nor failure is
// reported, so listeners must be set after Init.
void HaldenADManager::SetLoadInterstitialAdListener(AdAction onSuccess, AdFailAction onFail) {
  if (_bridge) _bridge->SetLoadInterstitialAdListener(std::move(onSuccess), std::move(onFail));
}

void HaldenADManager::SetShowInterstitialAdListener(AdAction onAdShowed, AdAction onAdClicked,
                                                    AdAction onAdClosed) {
  if (_bridge)
    _bridge->SetShowInterstitialAdListener(std::move(onAdShowed), std::move(onAdClicked),
                                           std::move(onAdClosed));
}

void HaldenADManager::SetLoadRewardAdListener(AdAction onSuccess, AdFailAction onFail) {
  if (_bridge) _bridge->SetLoadRewardAdListener(std::move(onSuccess), std::move(onFail));
}

void HaldenADManager::SetShowRewardAdListener(AdAction onAdShowed, AdAction onAdClicked, AdAction onAdClosed,
                                              AdAction onAdReward) {
  if (_bridge)
    _bridge->SetShowRewardAdListener(std::move(onAdShowed), std::move(onAdClicked), std::move(onAdClosed),
                                     std::move(onAdReward));
}

void HaldenADManager::SetLoadBannerAdListener(AdAction onSuccess, AdFailAction onFail) {
  if (_bridge) _bridge->SetLoadBannerAdListener(std::move(onSuccess), std::move(onFail));
}

void HaldenADManager::SetShowBannerAdListener(AdAction onAdImpressed, AdAction onAdClicked) {
  if (_bridge) _bridge->SetShowBannerAdListener(std::move(onAdImpressed), std::move(onAdClicked));
}

void HaldenADManager::LoadInterstitialAd() {
  if (_bridge) _bridge->LoadInterstitialAd();
}

void HaldenADManager::ShowInterstitialAd() {
  if (_bridge) _bridge->ShowInterstitialAd();
}

void HaldenADManager::LoadRewardAd() {
  if (_bridge) _bridge->LoadRewardAd();
}

void HaldenADManager::ShowRewardAd() {
  if (_bridge) _bridge->ShowRewardAd();
}

void HaldenADManager::LoadBannerAd() {
  if (_bridge) _bridge->LoadBannerAd();
}

void HaldenADManager::ShowBannerAd(BannerAdPosition bannerAdPosition) {
  if (_bridge) _bridge->ShowBannerAd(bannerAdPosition);
}

void HaldenADManager::HideBannerAd() {
  if (_bridge) _bridge->HideBannerAd();
}

// Reached from the dispatcher's OnDestroy. The pointer is kept, so later operations still go to
// the bridge.
void HaldenADManager::Destroy() {
  if (_bridge) _bridge->Destroy();
}

}  // namespace Halden::Library
