/*
 * Simulates the viewer without drawing: a stored viewer pointer means an ad is up, Step runs the
 * countdown, and completion leads on to PressClose unless that is switched off.
 */
#include "sdk/ads/HeadlessAdPresenter.h"

namespace ostrel::sdk {

void HeadlessAdPresenter::ShowFullScreen(const AdContent& ad, std::shared_ptr<AdViewer> viewer) {
  ad_ = ad;
  viewer_ = std::move(viewer);
  countdown_.Start(ad.seconds);
  if (viewer_) viewer_->Shown();
}

void HeadlessAdPresenter::DismissFullScreen() {
  viewer_.reset();
  countdown_.Stop();
}

void HeadlessAdPresenter::ShowBanner(const AdContent&, BannerPosition position,
                                     std::shared_ptr<AdViewer> viewer) {
  bannerViewer_ = std::move(viewer);
  bannerPosition_ = position;
  if (bannerViewer_) bannerViewer_->Shown();
}

void HeadlessAdPresenter::HideBanner() {
  bannerViewer_.reset();
}

void HeadlessAdPresenter::Step(double deltaSeconds) {
  if (!viewer_ || !countdown_.Step(deltaSeconds)) return;
  // The local copy keeps the viewer alive should Completed lead to a dismissal.
  auto viewer = viewer_;
  viewer->Completed();
  if (closeWhenCompleted_) PressClose();
}

void HeadlessAdPresenter::PressClose() {
  if (!viewer_) return;
  // Emptied before reporting, so a second press does nothing.
  auto viewer = std::move(viewer_);
  countdown_.Stop();
  viewer->Closed();
}

void HeadlessAdPresenter::ClickContent() {
  if (viewer_) viewer_->Clicked();
}

}  // namespace ostrel::sdk
