// The window's ad overlay: above the game and its UI, it takes every tap; the close button works
// at any time, the ad content reports clicks, the countdown completes once, and the banner strip
// sits at the edge it was asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/UI.h"
#include "sdk/ads/WindowAdPresenter.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

using sdk::AdContent;
using sdk::AdFormat;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the presenter's reports in order of arrival, so comparing the whole list catches missing,
// repeated and misplaced reports alike.
class Viewer : public sdk::AdViewer {
 public:
  void Shown() override { events.push_back("shown"); }
  void Clicked() override { events.push_back("clicked"); }
  void Completed() override { events.push_back("completed"); }
  void Closed() override { events.push_back("closed"); }
  std::vector<std::string> events;
};

// Each test gets a new presenter, viewer and click counter, because they are members of a fixture
// object that is created per test.
class WindowAdPresenterTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The game's own screen with a button under the overlay.
    LoadScene([this] {
      SceneObject& canvas = CreateUIObject("Canvas", nullptr);
      canvas.AddComponent<Canvas>();
      canvas.GetComponent<RectTransform>()->Stretch();
      SceneObject& b = CreateUIObject("GameButton", &canvas.transform());
      // The button fills the whole canvas, so a tap that gets past an ad anywhere on the screen
      // raises gameClicks.
      b.GetComponent<RectTransform>()->Stretch();
      b.AddComponent<Image>();
      b.AddComponent<Button>().AddListener([this] { ++gameClicks; });
    });
  }
  // Runs frames with the presenter stepped first, as the ad library does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Each frame advances the ad by 1/60 s, so Frames(60) is one second of countdown.
      presenter->Step(1.0 / 60);
      Step();
    }
  }
  // Queues press and release together, then runs three frames to process them; this also moves the
  // countdown on by 0.05 s.
  void Tap(glm::vec2 p) {
    InputFeed::PointerDown(p);
    InputFeed::PointerUp(p);
    Frames(3);
  }
  glm::vec2 CentreOf(const std::string& path) {
    glm::vec2 c(0);
    EXPECT_TRUE(UI::ScreenCenterOf(FindObject(path), c)) << path;
    return c;
  }
  std::string TextOf(const std::string& path) {
    const Text* text = FindObject(path).GetComponent<Text>();
    // A missing Text component gives a readable mismatch instead of a null dereference.
    return text ? text->text() : "<no text>";
  }
  void ShowRewarded(double seconds = 2) {
    AdContent ad;
    ad.format = AdFormat::Rewarded;
    ad.headline = "Watch to the end";
    ad.advertiser = "Test advertiser";
    ad.seconds = seconds;
    presenter->ShowFullScreen(ad, viewer);
  }

  std::shared_ptr<sdk::WindowAdPresenter> presenter = std::make_shared<sdk::WindowAdPresenter>();
  std::shared_ptr<Viewer> viewer = std::make_shared<Viewer>();
  int gameClicks = 0;
};

TEST_F(WindowAdPresenterTest, TheOverlayTakesEveryTapAndTheCloseButtonWorksAtOnce) {
  ShowRewarded();
  Frames(1);
  EXPECT_THAT(viewer->events, ElementsAre("shown"));
  EXPECT_EQ(TextOf("AdOverlay/Content/Card/Headline"), "Watch to the end");
  // About 1.98 s remain after one frame, and the text still says 2.
  EXPECT_EQ(TextOf("AdOverlay/Content/Card/Countdown"), "Reward in 2 s");
  // The centre and three corners of the 540 by 960 screen, each just inside the edge.
  for (glm::vec2 p : {glm::vec2(270, 480), glm::vec2(5, 5), glm::vec2(535, 5), glm::vec2(5, 955)}) {
    SceneObject* hit = UI::Raycast(p);
    ASSERT_NE(hit, nullptr);
    // rfind at position 0 is a prefix test, so a hit on any object below AdOverlay counts.
    EXPECT_EQ(hit->Path().rfind("AdOverlay", 0), 0u) << hit->Path();
  }
  Tap({270, 480});
  EXPECT_EQ(gameClicks, 0);
  EXPECT_THAT(viewer->events, ElementsAre("shown", "clicked"));

  Tap(CentreOf("AdOverlay/CloseButton"));  // long before the countdown ends: closed early
  EXPECT_THAT(viewer->events, ElementsAre("shown", "clicked", "closed"));
  EXPECT_FALSE(FindObject("AdOverlay").activeSelf());
  // The same spot as before now reaches the game's button, which shows that the closed overlay no
  // longer takes input.
  Tap({270, 480});
  EXPECT_EQ(gameClicks, 1);
  // 150 frames are 2.5 s, more than the 2 s countdown, so one left running after the close would
  // add "completed" here.
  Frames(150);
  EXPECT_EQ(viewer->events.size(), 3u);
}

TEST_F(WindowAdPresenterTest, AWatchedAdCompletesOnceAndWaitsForTheViewerToClose) {
  ShowRewarded(2);
  Frames(60);
  EXPECT_EQ(TextOf("AdOverlay/Content/Card/Countdown"), "Reward in 1 s");
  // Together with the first 60 frames this makes the full 2 s.
  Frames(60);
  EXPECT_THAT(viewer->events, ElementsAre("shown", "completed"));
  EXPECT_EQ(TextOf("AdOverlay/Content/Card/Countdown"), "Reward earned");
  // Two more seconds must neither repeat the completion nor close the ad by itself.
  Frames(120);
  EXPECT_THAT(viewer->events, ElementsAre("shown", "completed"));
  EXPECT_TRUE(FindObject("AdOverlay").activeSelf());
  Tap(CentreOf("AdOverlay/CloseButton"));
  EXPECT_THAT(viewer->events, ElementsAre("shown", "completed", "closed"));
}

// The ad is dismissed before any frame runs, yet "shown" is still expected. The 3 s that follow
// outlast the countdown, so neither "completed" nor "closed" may come from a dismissed ad.
TEST_F(WindowAdPresenterTest, DismissTakesTheAdDownWithoutReports) {
  ShowRewarded();
  presenter->DismissFullScreen();
  Frames(180);
  EXPECT_THAT(viewer->events, ElementsAre("shown"));
  EXPECT_FALSE(FindObject("AdOverlay").activeSelf());
}

TEST_F(WindowAdPresenterTest, TheBannerSitsAtItsEdgeAndReportsClicks) {
  AdContent ad;
  ad.format = AdFormat::Banner;
  ad.headline = "Build higher";
  ad.advertiser = "Test advertiser";
  for (auto [position, top] :
       {std::pair{sdk::BannerPosition::Top, true}, {sdk::BannerPosition::Bottom, false}}) {
    SCOPED_TRACE(top ? "top" : "bottom");
    // Both passes share one viewer, so the first pass's reports must go before the second is
    // compared.
    viewer->events.clear();
    presenter->ShowBanner(ad, position, viewer);
    Frames(1);
    auto* strip = FindObject("AdBanner/Strip").GetComponent<RectTransform>();
    const auto r = strip->screenRect();
    // Screen y grows upwards: the top banner's upper edge is at 960 and the bottom banner's lower
    // edge at 0, within one pixel.
    EXPECT_NEAR(top ? r.max.y : r.min.y, top ? 960 : 0, 1);
    EXPECT_NEAR(r.size().x, 540, 1);
    Tap(r.center());
    EXPECT_EQ(gameClicks, 0);
    EXPECT_THAT(viewer->events, ElementsAre("shown", "clicked"));
    presenter->HideBanner();
    Frames(1);
    EXPECT_FALSE(FindObject("AdBanner").activeSelf());
  }
}

}  // namespace
}  // namespace ostrel::test
