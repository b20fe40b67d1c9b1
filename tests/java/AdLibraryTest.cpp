// The desktop ad library: loads take game time on the worker, every listener call comes from the
// worker thread, and each mode reports show, reward and close in its own order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Android.h"
#include "platform/App.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdLibraryTest : public JavaFixture {
 protected:
  // The durations must be set before the base class starts the engine with them. They are the
  // numbers behind the steps in the tests: one second to load, five for a rewarded ad, three for
  // an interstitial.
  void SetUp() override {
    options_.ads.loadSeconds = 1.0;
    options_.ads.rewardedSeconds = 5.0;
    options_.ads.interstitialSeconds = 3.0;
    JavaFixture::SetUp();
  }
  void SetMode(std::string_view text) {
    auto mode = sdk::AdMode::Parse(text);
    ASSERT_TRUE(mode) << text;
    // Starts from the current options and replaces only the mode, so the durations from SetUp stay
    // in force.
    sdk::AdOptions o = sdk::AdLibrary::Options();
    o.mode = *mode;
    sdk::AdLibrary::SetOptions(o);
  }
  // As the game's bridge does: listeners registered and calls posted to the activity's UI thread.
  void OnUiThread(std::function<void(java::Class)> call, std::string_view cls = sdk::kRewardVideoAdClass) {
    java::Class c = java::Class::Find(cls);
    // The posted lambda holds its own copies of the call and the class handle, since it may run
    // after this function has returned.
    android::Activity::Current().RunOnUiThread([call, c] { call(c); });
  }
  void LoadRewarded() {
    OnUiThread([this](java::Class c) {
      c.CallStatic("setAdLoadStatusListener", loads.Listener(std::string(sdk::kAdLoadListener)));
      c.CallStatic("setAdListener", shows.Listener(std::string(sdk::kRewardListener)));
      c.CallStatic("loadAd");
    });
    // Exactly the configured load time, so on return the load has either succeeded or failed and
    // its event has been heard.
    StepSeconds(1.0);
  }
  void ShowRewarded() {
    OnUiThread([](java::Class c) { c.CallStatic("showAd"); });
    // The show call is only posted, so a frame has to run before it can take effect.
    Step();
  }
  bool RewardReady() { return java::Class::Find(sdk::kRewardVideoAdClass).CallStatic("isAdReady").AsBool(); }

  Heard loads, shows;
};

TEST_F(AdLibraryTest, LoadTakesGameTimeAndReportsFromTheWorker) {
  OnUiThread([this](java::Class c) {
    c.CallStatic("setAdLoadStatusListener", loads.Listener(std::string(sdk::kAdLoadListener)));
    c.CallStatic("loadAd");
  });
  // Half the load time: nothing may be ready or reported yet. The second half completes it.
  StepSeconds(0.5);
  EXPECT_FALSE(RewardReady());
  EXPECT_THAT(loads.events(), IsEmpty());
  StepSeconds(0.5);
  EXPECT_TRUE(RewardReady());
  EXPECT_THAT(loads.events(), ElementsAre("onAdLoadSuccess@ads-worker"));
}

TEST_F(AdLibraryTest, NoFillReportsALoadFailureWithAReason) {
  SetMode("nofill");
  LoadRewarded();
  EXPECT_FALSE(RewardReady());
  EXPECT_THAT(loads.events(), ElementsAre("onAdFail(no fill)@ads-worker"));
}

// Modes other than fill finish within the frame of the show, apart from a delayed reward. The two
// fill rows bracket the five-second ad: at 4.9 s only the impression has been heard, at 5.0 s the
// reward and then the close. The repeated close-then-reward row shows the reward missing at first
// and arriving after its 0.5 s.
TEST_F(AdLibraryTest, EachModeReportsItsOrderFromTheWorker) {
  const struct {
    const char* mode;
    double seconds;  // game time stepped after the frame of the show
    std::vector<std::string> heard;
  } cases[] = {
      {"watched", 0, {"onAdImpressed@ads-worker", "onRewarded@ads-worker", "onAdClosed@ads-worker"}},
      {"closed-early", 0, {"onAdImpressed@ads-worker", "onAdClosed@ads-worker"}},
      {"close-then-reward 0.5", 0, {"onAdImpressed@ads-worker", "onAdClosed@ads-worker"}},
      {"close-then-reward 0.5",
       0.5,
       {"onAdImpressed@ads-worker", "onAdClosed@ads-worker", "onRewarded@ads-worker"}},
      {"fill", 4.9, {"onAdImpressed@ads-worker"}},
      {"fill", 5.0, {"onAdImpressed@ads-worker", "onRewarded@ads-worker", "onAdClosed@ads-worker"}},
  };
  for (const auto& c : cases) {
    // The mode is set before the load because it also decides whether a load finds an ad.
    SetMode(c.mode);
    loads.Clear();
    shows.Clear();
    LoadRewarded();
    ASSERT_TRUE(RewardReady()) << c.mode;
    ShowRewarded();
    EXPECT_FALSE(RewardReady()) << "a shown ad is used up";
    StepSeconds(c.seconds);
    EXPECT_EQ(shows.events(), c.heard) << c.mode << " after " << c.seconds << " s";
    StepSeconds(6);  // let every ad finish before the next case
  }
}

TEST_F(AdLibraryTest, ClosingBeforeTheEndEarnsNoReward) {
  sdk::HeadlessAdPresenter* presenter = sdk::AdLibrary::Headless();
  ASSERT_NE(presenter, nullptr);
  // Keeps the ad open until the test closes it, so the close below is the player's and not the end
  // of playback.
  presenter->SetCloseWhenCompleted(false);
  LoadRewarded();
  ShowRewarded();
  ASSERT_TRUE(presenter->IsShowingFullScreen());
  EXPECT_EQ(presenter->fullScreenAd().format, sdk::AdFormat::Rewarded);
  StepSeconds(2);
  // Two of the five seconds have passed, which leaves three on the countdown.
  EXPECT_EQ(presenter->countdown().displaySeconds(), 3);
  presenter->ClickContent();
  presenter->PressClose();
  Step();
  EXPECT_FALSE(presenter->IsShowingFullScreen());
  // Runs well past the full length of the ad, so a reward that was merely late would still be
  // caught.
  StepSeconds(5);
  EXPECT_THAT(shows.events(),
              ElementsAre("onAdImpressed@ads-worker", "onAdClicked@ads-worker", "onAdClosed@ads-worker"));
}

TEST_F(AdLibraryTest, InterstitialAndBannerReportThroughTheirOwnListeners) {
  // Same calls as for a rewarded ad, but on the interstitial class and with its own listener type;
  // no reward event is expected in the list.
  OnUiThread(
      [this](java::Class c) {
        c.CallStatic("setAdLoadStatusListener", loads.Listener(std::string(sdk::kAdLoadListener)));
        c.CallStatic("setAdListener", shows.Listener(std::string(sdk::kInterstitialListener)));
        c.CallStatic("loadAd");
      },
      sdk::kInterstitialAdClass);
  StepSeconds(1);
  OnUiThread([](java::Class c) { c.CallStatic("showAd"); }, sdk::kInterstitialAdClass);
  Step();
  // The configured length of an interstitial, after which it closes without any press.
  StepSeconds(3);
  EXPECT_THAT(shows.events(), ElementsAre("onAdImpressed@ads-worker", "onAdClosed@ads-worker"));

  Heard banner;
  java::Class bannerAd = java::Class::Find(sdk::kBannerAdClass);
  // The banner calls are made directly and not posted to the UI thread, and the events still have
  // to arrive from the worker.
  bannerAd.CallStatic("setAdListener", banner.Listener(std::string(sdk::kBannerListener)));
  bannerAd.CallStatic("loadAd");
  StepSeconds(1);
  // "t" asks for the top edge, which the position check below confirms.
  bannerAd.CallStatic("showAd", "t");
  Step();
  sdk::HeadlessAdPresenter* presenter = sdk::AdLibrary::Headless();
  EXPECT_TRUE(presenter->IsShowingBanner());
  EXPECT_EQ(presenter->bannerPosition(), sdk::BannerPosition::Top);
  EXPECT_THAT(banner.events(), ElementsAre("onAdImpressed@ads-worker"));
  bannerAd.CallStatic("hideBannerAd");
  Step();
  EXPECT_FALSE(presenter->IsShowingBanner());
}

TEST_F(AdLibraryTest, ShowWithNothingLoadedReportsNothing) {
  Log::SetMuted(true);
  ShowRewarded();
  Log::SetMuted(false);
  // Longer than a whole rewarded ad, so no event can still be on its way when the list is checked.
  StepSeconds(6);
  EXPECT_THAT(shows.events(), IsEmpty());
}

TEST_F(AdLibraryTest, ListenerClassesAreCheckedAgainstTheLibrarysInterfaces) {
  java::Class reward = java::Class::Find(sdk::kRewardVideoAdClass);
  // An interstitial listener is not a reward listener.
  EXPECT_THROW(reward.CallStatic("setAdListener", shows.Listener(std::string(sdk::kInterstitialListener))),
               java::Exception);
  // The banner's showAd takes a position, so a call without one finds no matching method and
  // throws.
  EXPECT_THROW(java::Class::Find(sdk::kBannerAdClass).CallStatic("showAd"),
               java::Exception);  // needs "t"/"b"
  // The consent flag must start out false, or reading true after the setter would prove nothing.
  EXPECT_FALSE(java::Class::Find(sdk::kAdSdkClass).CallStatic("isHaldenConsentEnable").AsBool());
  java::Class::Find(sdk::kAdSdkClass)
      .CallStatic("setHaldenConsentEnable", android::Activity::Current().object(), true);
  EXPECT_TRUE(java::Class::Find(sdk::kAdSdkClass).CallStatic("isHaldenConsentEnable").AsBool());
}

TEST_F(AdLibraryTest, ClassHandleKeptAcrossARestartReachesTheLibraryInstalledNow) {
  // Game bridges keep class handles in statics, which outlive a runtime restart between tests.
  java::Class kept = java::Class::Find(sdk::kRewardVideoAdClass);
  // With the engine stopped, a new lookup gives an empty handle, while a call through the old one
  // throws instead of reaching the library that is gone.
  engine_.Stop();
  EXPECT_FALSE(java::Class::Find(sdk::kRewardVideoAdClass));
  EXPECT_THROW(kept.CallStatic("isAdReady"), java::Exception);
  StartEngine();
  // The old handle works again without a new lookup, so it is not tied to the library it was first
  // found in. The new library has loaded nothing, hence false.
  EXPECT_FALSE(kept.CallStatic("isAdReady").AsBool());
}

// The delay is 1.0 unless the text gives one, after a space or an equals sign, and zero is
// allowed. A negative delay, trailing letters or an unknown word are rejected as a whole, without
// falling back to a default mode. "closed" is a second spelling of "closed-early".
TEST(AdModeTest, ParsesTheCommandLineModes) {
  const struct {
    const char* text;
    bool valid;
    sdk::AdMode::Kind kind;
    double delay;
  } cases[] = {
      {"fill", true, sdk::AdMode::Kind::Fill, 1.0},
      {"nofill", true, sdk::AdMode::Kind::NoFill, 1.0},
      {"watched", true, sdk::AdMode::Kind::Watched, 1.0},
      {"closed-early", true, sdk::AdMode::Kind::ClosedEarly, 1.0},
      {"closed", true, sdk::AdMode::Kind::ClosedEarly, 1.0},
      {"close-then-reward", true, sdk::AdMode::Kind::CloseThenReward, 1.0},
      {"close-then-reward 2.5", true, sdk::AdMode::Kind::CloseThenReward, 2.5},
      {"close-then-reward=0", true, sdk::AdMode::Kind::CloseThenReward, 0},
      {"close-then-reward -1", false, {}, 0},
      {"close-then-rewardx", false, {}, 0},
      {"sometimes", false, {}, 0},
  };
  for (const auto& c : cases) {
    auto mode = sdk::AdMode::Parse(c.text);
    ASSERT_EQ(mode.has_value(), c.valid) << c.text;
    // Rejected texts have no mode to look at; their kind and delay in the table are only fillers.
    if (!mode) continue;
    EXPECT_EQ(mode->kind, c.kind) << c.text;
    EXPECT_DOUBLE_EQ(mode->rewardDelay, c.delay) << c.text;
    // The printed form must parse back to the same kind; the delay is not compared here.
    EXPECT_EQ(sdk::AdMode::Parse(mode->ToString())->kind, c.kind) << c.text;
  }
}

}  // namespace
}  // namespace ostrel::test
