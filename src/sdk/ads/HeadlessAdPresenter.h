#pragma once
// The presenter without a window: nothing is drawn; the countdown runs in game time and, like a
// patient viewer, it closes the ad as soon as the countdown completes. Tests and automation can
// press close or click the ad themselves. Main thread only.
#include "sdk/ads/AdPresenter.h"

namespace ostrel::sdk {

class HeadlessAdPresenter : public AdPresenter {
 public:
  void ShowFullScreen(const AdContent& ad, std::shared_ptr<AdViewer> viewer) override;
  void DismissFullScreen() override;
  void ShowBanner(const AdContent& ad, BannerPosition position, std::shared_ptr<AdViewer> viewer) override;
  void HideBanner() override;
  void Step(double deltaSeconds) override;

  // The viewer's hands.
  void PressClose();
  void ClickContent();
  // Keep the ad up after its countdown, until PressClose (a viewer who looks away).
  void SetCloseWhenCompleted(bool close) { closeWhenCompleted_ = close; }

  bool IsShowingFullScreen() const { return viewer_ != nullptr; }
  const AdContent& fullScreenAd() const { return ad_; }
  const AdCountdown& countdown() const { return countdown_; }
  bool IsShowingBanner() const { return bannerViewer_ != nullptr; }
  BannerPosition bannerPosition() const { return bannerPosition_; }

 private:
  AdContent ad_;
  std::shared_ptr<AdViewer> viewer_;
  AdCountdown countdown_;
  bool closeWhenCompleted_ = true;
  std::shared_ptr<AdViewer> bannerViewer_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace ostrel::sdk
