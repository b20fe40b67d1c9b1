// The continue placement against the desktop ad library in each of its orders of reports:
// exactly one answer per PlayAd, at the right time, and the click callback once per click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/HaldenADManager.h"
#include "ads/WYXADHelper.h"
#include "analytics/QuillfinSDK.h"
#include "engine/core/World.h"
#include "platform/App.h"
#include "platform/Java.h"
#include "sdk/ads/AdLibrary.h"
#include "sdk/ads/WindowAdPresenter.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ADManagerTest : public JavaFixture {
 protected:
  void Start(std::string_view mode) {
    auto parsed = sdk::AdMode::Parse(mode);
    ASSERT_TRUE(parsed) << mode;
    options_.ads.mode = *parsed;
    options_.ads.loadSeconds = 0.25;
    options_.ads.rewardedSeconds = 1.0;
    JavaFixture::SetUp();
    // Each case starts as a fresh process would.
    WYXADHelper::inited = false;
    QuillfinSDK::inited = false;
    LoadScene([] { SceneObject::Create("ADManager").AddComponent<ADManager>(); });
    ad_ = ADManager::Instance();
    ASSERT_NE(ad_, nullptr);
  }
  void SetUp() override {}
  void TearDown() override {
    World::Reset();  // while the library is still installed
    Halden::Library::HaldenADManager::_bridge = nullptr;
    JavaFixture::TearDown();
  }
  bool WaitForReady(double seconds = 2) {
    for (int i = 0; i < seconds * 60 && !ad_->IsRewardCached(); ++i) Step();
    return ad_->IsRewardCached();
  }
  int64_t Frame() const { return World::Get().frameCount(); }
  // Steps `seconds`, noting the frame at which the library first reported each of `methods`.
  std::map<std::string, int64_t> StepNoting(const java::Recording& rec, double seconds,
                                            std::initializer_list<const char*> methods) {
    std::map<std::string, int64_t> seen;
    for (int i = 0; i < seconds * 60; ++i) {
      Step();
      for (const char* m : methods)
        if (!seen.count(m) && !rec.CallsTo(sdk::kRewardListener, m).empty()) seen[m] = Frame();
    }
    return seen;
  }

  ADManager* ad_ = nullptr;
  std::vector<bool> answers;
  std::vector<int64_t> answerFrames;
  int clicks = 0;
  void Play() {
    ad_->PlayAd(
        [this](bool ok) {
          answers.push_back(ok);
          answerFrames.push_back(Frame());
        },
        [this] { ++clicks; });
  }
};

struct Order {
  const char* mode;
  bool answer;
  bool atReward;  // the answer comes with the reward report, else 0.2 s after the close report
};

class ADManagerOrders : public ADManagerTest, public ::testing::WithParamInterface<Order> {};

TEST_P(ADManagerOrders, ExactlyOneAnswerAtItsTime) {
  const Order& o = GetParam();
  Start(o.mode);
  ASSERT_TRUE(WaitForReady());
  java::Recording rec;
  Play();
  EXPECT_EQ(ad_->currentADID, "M-GameV1-PropCollection-Reward-0003");
  // Long enough for the countdown, any late reward and the delayed close.
  auto seen = StepNoting(rec, 3, {"onAdClosed", "onRewarded"});
  ASSERT_TRUE(seen.count("onAdClosed"));
  ASSERT_THAT(answers, ElementsAre(o.answer));
  if (o.atReward) {
    ASSERT_TRUE(seen.count("onRewarded"));
    EXPECT_EQ(answerFrames[0], seen["onRewarded"]);
  } else {
    EXPECT_EQ(answerFrames[0] - seen["onAdClosed"], 12);  // 0.2 s at 60 frames per second
  }
  EXPECT_TRUE(ad_->currentADID.empty());
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ADManagerOrders,
    ::testing::Values(Order{"watched", true, true},                   // reward, then close
                      Order{"fill", true, true},                      // countdown completes, then close
                      Order{"closed-early", false, false},            // the close waits 0.2 s
                      Order{"close-then-reward 0.1", true, true},     // the reward beats the delayed close
                      Order{"close-then-reward 0.5", false, false}),  // the late reward is ignored
    [](const auto& info) {
      std::string name = info.param.mode;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(ADManagerTest, AClickOnTheAdCallsTheClickCallbackOnce) {
  Start("fill");
  ASSERT_TRUE(WaitForReady());
  Play();
  Step(2);
  sdk::HeadlessAdPresenter* viewer = sdk::AdLibrary::Headless();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->IsShowingFullScreen());
  viewer->ClickContent();
  StepSeconds(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(answers, ElementsAre(true));
}

// The reward comes when the countdown completes; the overlay stays until the viewer closes it.
TEST_F(ADManagerTest, InTheWindowTheRewardNeedsTheCountdownBeforeTheClose) {
  for (double closeAfter : {0.5, 1.5}) {  // the rewarded countdown is 1 s
    SCOPED_TRACE(closeAfter);
    Start("fill");
    auto window = std::make_shared<sdk::WindowAdPresenter>();
    sdk::AdLibrary::SetPresenter(window);
    ASSERT_TRUE(WaitForReady());
    answers.clear();
    Play();
    StepSeconds(closeAfter);
    ASSERT_NE(window->overlay(), nullptr);
    ASSERT_TRUE(window->overlay()->activeSelf());
    const bool watched = closeAfter > 1;
    EXPECT_EQ(answers, watched ? std::vector<bool>{true} : std::vector<bool>{});
    window->PressClose();
    StepSeconds(0.5);
    EXPECT_THAT(answers, ElementsAre(watched));
    EXPECT_FALSE(window->overlay()->activeSelf());
    TearDown();
  }
}

TEST_F(ADManagerTest, AnInterstitialReportsShownClickedAndClosedToTheirOwnCallbacks) {
  Start("fill");
  WYXADHelper* helper = WYXADHelper::Instance();
  helper->PreloadIntersitial("M-GameV1-GameFail-Inter-0004");
  for (int i = 0; i < 120 && !helper->IsInterstitialCached(); ++i) Step();
  ASSERT_TRUE(helper->IsInterstitialCached("M-GameV1-GameFail-Inter-0004"));
  std::vector<std::string> heard;
  helper->PlayIntersitial(
      "M-GameV1-GameFail-Inter-0004", [&] { heard.push_back("clicked"); }, [&] { heard.push_back("showed"); },
      [&] { heard.push_back("closed@" + std::to_string(Frame())); });
  Step(2);
  ASSERT_NE(sdk::AdLibrary::Headless(), nullptr);
  sdk::AdLibrary::Headless()->ClickContent();
  StepSeconds(1);
  sdk::AdLibrary::Headless()->PressClose();
  Step();
  // No delay for an interstitial's close.
  EXPECT_THAT(heard, ElementsAre("showed", "clicked", "closed@" + std::to_string(Frame())));
}

TEST_F(ADManagerTest, PreloadWhileAnAdIsReadyDoesNotLoadAgain) {
  Start("fill");
  ASSERT_TRUE(WaitForReady());
  java::Recording rec;
  ad_->PreloadAD();
  ASSERT_TRUE(java::Runtime::WaitIdle());
  EXPECT_THAT(rec.CallsTo(sdk::kRewardVideoAdClass, "loadAd"), IsEmpty());
}

TEST_F(ADManagerTest, WithoutAnAdTheContinuePlacementIsNotOffered) {
  Start("nofill");
  Log::SetMuted(true);
  StepSeconds(1);
  Log::SetMuted(false);
  EXPECT_FALSE(ad_->IsRewardCached());
}

TEST_F(ADManagerTest, BeforeInitNothingIsPlayedAndNoCallbackRuns) {
  Start("watched");
  ASSERT_TRUE(WaitForReady());
  WYXADHelper::inited = false;
  java::Recording rec;
  EXPECT_FALSE(WYXADHelper::Instance()->IsRewardCached());
  Log::SetMuted(true);
  WYXADHelper::Instance()->PlayReward(
      "M-GameV1-PropCollection-Reward-0003", [this] { ++clicks; }, [this] { ++clicks; }, [this] { ++clicks; },
      [this] { ++clicks; });
  Log::SetMuted(false);
  StepSeconds(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(rec.Calls(), IsEmpty());
}

}  // namespace
}  // namespace ostrel::test
