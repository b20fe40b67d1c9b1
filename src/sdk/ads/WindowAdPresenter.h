#pragma once
// The desktop ad library's presenter in a window: a full-screen overlay above the game and its
// UI that takes all input (headline, advertiser line, countdown and an always-usable close
// button; the ad itself takes clicks), and a banner strip at the top or bottom. Main thread only.
#include <memory>

#include "platform/Scene.h"
#include "platform/UI.h"
#include "sdk/ads/AdPresenter.h"

namespace ostrel::sdk {

class WindowAdPresenter : public AdPresenter, public std::enable_shared_from_this<WindowAdPresenter> {
 public:
  // Above every game canvas.
  static constexpr int kOverlaySortingOrder = 32000;

  void ShowFullScreen(const AdContent& ad, std::shared_ptr<AdViewer> viewer) override;
  void DismissFullScreen() override;
  void ShowBanner(const AdContent& ad, BannerPosition position, std::shared_ptr<AdViewer> viewer) override;
  void HideBanner() override;
  void Step(double deltaSeconds) override;

  // The viewer's hands, as the overlay's buttons use them.
  void PressClose();
  void ClickContent();
  void ClickBanner();

  // The root objects (persistent, so an ad stays up across a scene load); null before first use.
  SceneObject* overlay() const { return overlay_.get(); }
  SceneObject* banner() const { return banner_.get(); }
  const AdCountdown& countdown() const { return countdown_; }

 private:
  void BuildOverlay();
  void BuildBanner();
  void ShowCountdown();

  Ref<SceneObject> overlay_;
  Ref<Text> headline_, advertiser_, countdownText_;
  Ref<SceneObject> banner_;
  Ref<RectTransform> bannerStrip_;
  Ref<Text> bannerText_;

  AdContent ad_;
  std::shared_ptr<AdViewer> viewer_;
  std::shared_ptr<AdViewer> bannerViewer_;
  AdCountdown countdown_;
  int shownSeconds_ = -1;
};

// Main thread, once a window exists: ads appear in it from then on.
void InstallWindowAdPresenter();

}  // namespace ostrel::sdk
