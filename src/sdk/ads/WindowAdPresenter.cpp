/*
 * Draws the library's ads on canvases over the game and reports taps to the viewer. The overlay
 * and the banner are each built on first use, hidden when not needed and reused by changing their
 * texts. Step runs the countdown and redraws its line, but completion leaves the ad up; the close
 * button is what sends Closed. viewer_ and bannerViewer_ say whether an ad is up, and clearing
 * them ends its reports.
 */
#include "sdk/ads/WindowAdPresenter.h"

#include <string>

#include "platform/SpritePainter.h"
#include "sdk/ads/AdLibrary.h"
#include "sdk/common/OverlaySprites.h"

namespace ostrel::sdk {

namespace {

constexpr glm::vec4 kShade{0.02f, 0.03f, 0.08f, 0.92f};
constexpr glm::vec4 kCard{0.97f, 0.96f, 0.92f, 1};
constexpr glm::vec4 kInk{0.12f, 0.14f, 0.24f, 1};
constexpr glm::vec4 kSoftInk{0.4f, 0.43f, 0.55f, 1};
constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.16f, 1};
constexpr glm::vec4 kStrip{0.14f, 0.17f, 0.3f, 0.96f};

// With both anchors on one point, size is the full size and pos the offset from that point.
RectTransform& Place(SceneObject& o, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  auto* rect = o.GetComponent<RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->sizeDelta = size;
  rect->anchoredPosition = pos;
  return *rect;
}

Text& Label(Transform& parent, std::string name, glm::vec2 size, glm::vec2 pos, int fontSize, glm::vec4 color,
            FontStyle style = FontStyle::Normal) {
  SceneObject& o = CreateUIObject(std::move(name), &parent);
  Place(o, {0.5f, 0.5f}, size, pos);
  Text& text = o.AddComponent<Text>();
  text.fontSize = fontSize;
  text.fontStyle = style;
  text.color = color;
  // Labels let taps through, so they land on the shade or strip behind and count as clicks on the
  // ad.
  text.raycastTarget = false;
  return text;
}

SceneObject& CanvasRoot(std::string name, int sortingOrder) {
  SceneObject& root = SceneObject::Create(std::move(name));
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  MarkPersistent(root);
  return root;
}

// Five seconds left reads "Reward in 5 s" or "Ends in 5 s"; at zero a rewarded ad says "Reward
// earned" and an interstitial shows an empty line.
std::string CountdownLine(AdFormat format, int seconds) {
  const std::string n = std::to_string(seconds);
  if (format == AdFormat::Rewarded) return seconds > 0 ? "Reward in " + n + " s" : "Reward earned";
  return seconds > 0 ? "Ends in " + n + " s" : "";
}

}  // namespace

void WindowAdPresenter::BuildOverlay() {
  // The buttons hold weak pointers, so a canvas that outlives its presenter does not keep it alive
  // and its taps do nothing. weak_from_this needs a presenter owned by a shared_ptr, which
  // InstallWindowAdPresenter provides.
  std::weak_ptr<WindowAdPresenter> weak = weak_from_this();
  SceneObject& root = CanvasRoot("AdOverlay", kOverlaySortingOrder);
  overlay_ = &root;

  // The shade covers the whole screen and is the ad itself: every tap outside the close button
  // lands on the ad, none reaches the game.
  SceneObject& shade = CreateUIObject("Content", &root.transform());
  shade.GetComponent<RectTransform>()->Stretch();
  shade.AddComponent<Image>().color = kShade;
  shade.AddComponent<Button>().AddListener([weak] {
    if (auto self = weak.lock()) self->ClickContent();
  });

  SceneObject& card = CreateUIObject("Card", &shade.transform());
  Place(card, {0.5f, 0.5f}, {900, 1100}, {0, 40});
  Image& cardImage = card.AddComponent<Image>();
  cardImage.sprite = OverlayRoundedSprite();
  cardImage.type = ImageType::Sliced;
  cardImage.color = kCard;
  cardImage.raycastTarget = false;

  headline_ = &Label(card.transform(), "Headline", {800, 420}, {0, 180}, 84, kInk, FontStyle::Bold);
  advertiser_ = &Label(card.transform(), "Advertiser", {800, 80}, {0, -120}, 40, kSoftInk);
  countdownText_ = &Label(card.transform(), "Countdown", {800, 100}, {0, -380}, 56, kAccent, FontStyle::Bold);

  SceneObject& close = CreateUIObject("CloseButton", &root.transform());
  Place(close, {1, 1}, {140, 140}, {-100, -100});
  close.AddComponent<Image>().sprite = OverlayCloseSprite();
  close.AddComponent<Button>().AddListener([weak] {
    if (auto self = weak.lock()) self->PressClose();
  });
  root.SetActive(false);
}

void WindowAdPresenter::BuildBanner() {
  std::weak_ptr<WindowAdPresenter> weak = weak_from_this();
  // One below the overlay, so a full-screen ad covers the banner.
  SceneObject& root = CanvasRoot("AdBanner", kOverlaySortingOrder - 1);
  banner_ = &root;
  SceneObject& strip = CreateUIObject("Strip", &root.transform());
  bannerStrip_ = strip.GetComponent<RectTransform>();
  strip.AddComponent<Image>().color = kStrip;
  strip.AddComponent<Button>().AddListener([weak] {
    if (auto self = weak.lock()) self->ClickBanner();
  });
  bannerText_ = &Label(strip.transform(), "Text", {1000, 120}, {0, 0}, 40, glm::vec4(1), FontStyle::Bold);
  root.SetActive(false);
}

void WindowAdPresenter::ShowFullScreen(const AdContent& ad, std::shared_ptr<AdViewer> viewer) {
  if (!overlay_) BuildOverlay();
  ad_ = ad;
  viewer_ = std::move(viewer);
  headline_->SetText(ad.headline);
  advertiser_->SetText(std::string("Ad \xC2\xB7 ").append(ad.advertiser));
  countdown_.Start(ad.seconds);
  // displaySeconds is never negative, so -1 makes ShowCountdown rewrite the line even when the new
  // ad starts at the number the last one stopped on, perhaps with another format.
  shownSeconds_ = -1;
  ShowCountdown();
  overlay_->SetActive(true);
  if (viewer_) viewer_->Shown();
}

void WindowAdPresenter::DismissFullScreen() {
  viewer_.reset();
  countdown_.Stop();
  if (overlay_) overlay_->SetActive(false);
}

void WindowAdPresenter::ShowBanner(const AdContent& ad, BannerPosition position,
                                   std::shared_ptr<AdViewer> viewer) {
  if (!banner_) BuildBanner();
  bannerViewer_ = std::move(viewer);
  // Anchors and pivot share y: at 1 the strip hangs from the top edge, at 0 it stands on the
  // bottom one, spanning the width at 160 high.
  const float y = position == BannerPosition::Top ? 1.0f : 0.0f;
  bannerStrip_->SetAnchors({0, y}, {1, y});
  bannerStrip_->pivot = {0.5f, y};
  bannerStrip_->sizeDelta = {0, 160};
  bannerStrip_->anchoredPosition = {0, 0};
  bannerText_->SetText(std::string(ad.headline).append("  \xC2\xB7  ").append(ad.advertiser));
  banner_->SetActive(true);
  if (bannerViewer_) bannerViewer_->Shown();
}

void WindowAdPresenter::HideBanner() {
  bannerViewer_.reset();
  if (banner_) banner_->SetActive(false);
}

void WindowAdPresenter::Step(double deltaSeconds) {
  if (!viewer_) return;
  if (!overlay_) {  // the overlay went with a reset world: nobody can close the ad any more
    DismissFullScreen();
    return;
  }
  const bool completed = countdown_.Step(deltaSeconds);
  ShowCountdown();
  if (completed) {
    // Holds the viewer through the call, in case Completed leads to DismissFullScreen. viewer_
    // stays set so the close button still works.
    auto viewer = viewer_;
    viewer->Completed();
  }
}

void WindowAdPresenter::ShowCountdown() {
  const int seconds = countdown_.displaySeconds();
  // Runs on each step of a shown ad, but the text is set only when the displayed second changes:
  // 4.2 s and 4.9 s left both show 5.
  if (seconds == shownSeconds_ || !countdownText_) return;
  shownSeconds_ = seconds;
  countdownText_->SetText(CountdownLine(ad_.format, seconds));
}

void WindowAdPresenter::PressClose() {
  if (!viewer_) return;
  // viewer_ is emptied and the overlay hidden before Closed is reported, so an ad started from
  // that report is not hidden again.
  auto viewer = std::move(viewer_);
  countdown_.Stop();
  if (overlay_) overlay_->SetActive(false);
  viewer->Closed();
}

void WindowAdPresenter::ClickContent() {
  if (viewer_) viewer_->Clicked();
}

void WindowAdPresenter::ClickBanner() {
  if (bannerViewer_) bannerViewer_->Clicked();
}

// Needs an installed ad library, since SetPresenter does nothing without one.
void InstallWindowAdPresenter() {
  AdLibrary::SetPresenter(std::make_shared<WindowAdPresenter>());
}

}  // namespace ostrel::sdk
