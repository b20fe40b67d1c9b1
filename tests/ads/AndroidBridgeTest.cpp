// The ad bridge against the recording runtime: every Java call with its argument types and its
// thread (posted calls on the activity's UI thread, direct ones on the caller's), and listener
// reports reaching the game's callbacks on the main thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AndroidBridge.h"
#include "ads/HaldenADManager.h"
#include "ads/HaldenLoom.h"
#include "engine/core/World.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Java.h"
#include "sdk/ads/AdLibrary.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using Halden::Library::AndroidBridge;
using Halden::Library::BannerAdPosition;
using Halden::Library::HaldenADManager;
using Halden::Library::IBridge;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected class names come from the bridge's own constants rather than separate literals.
// LibraryCalls filters on these four, and the rows in Cases compare against them.
constexpr const char* kSdk = AndroidBridge::HaldenGameAdSdkClassName;
constexpr const char* kInter = AndroidBridge::InterstitialClassName;
constexpr const char* kReward = AndroidBridge::RewardClassName;
constexpr const char* kBanner = AndroidBridge::BannerClassName;

// Clears the facade's static bridge on both sides of a test, so a bridge made by one test's Init
// cannot answer in the next.
class AdBridgeFixture : public JavaFixture {
 protected:
  void SetUp() override {
    JavaFixture::SetUp();
    HaldenADManager::_bridge = nullptr;
  }
  void TearDown() override {
    // Destroying the ad dispatcher makes a Java call of its own (onDestory), so the world has to
    // go before the bridge pointer is cleared and before the Java fixture is torn down.
    World::Reset();  // while the library is still installed
    HaldenADManager::_bridge = nullptr;
    JavaFixture::TearDown();
  }
  // The calls to the ad library's own classes, in order.
  static std::vector<java::CallRecord> LibraryCalls(const java::Recording& rec) {
    // Calls on the activity, such as runOnUiThread and getApplication, are left out, so a posted
    // operation still counts as one library call.
    std::vector<java::CallRecord> out;
    for (const auto& c : rec.Calls())
      if (c.className == kSdk || c.className == kInter || c.className == kReward || c.className == kBanner)
        out.push_back(c);
    return out;
  }
  // Matches by method name on any class and joins class and thread into one string, for example
  // "org.ostrel.player.OstrelActivity@main", so a single comparison checks both.
  static std::vector<std::string> CallsOn(const java::Recording& rec, const std::string& method) {
    std::vector<std::string> out;
    for (const auto& c : rec.Calls())
      if (c.method == method) out.push_back(c.className + "@" + c.thread);
    return out;
  }
};

// One row of the table: an operation on the bridge and the single Java call it must cause.
// argTypes is compared whole and in order, so an empty list means the call takes no arguments.
struct BridgeCase {
  const char* name;
  std::function<void(IBridge&)> op;
  const char* className;
  const char* method;
  std::vector<std::string> argTypes;
  const char* thread;  // "ui" when posted, "main" when direct
  // Null leaves the argument values unchecked. When set, it must be the call's only argument,
  // because it is matched against the whole value list.
  const char* firstArg = nullptr;
};

// Serves both as an expected argument type and as the receiver of runOnUiThread.
const std::string kActivity = "org.ostrel.player.OstrelActivity";

// Method names are matched letter for letter, so odd spellings such as "onDestory" belong to the
// expectation. ShowBannerAd has two rows because the position travels as a string: BOTTOM becomes
// "b" and TOP becomes "t".
std::vector<BridgeCase> Cases() {
  // The rows that use these two capture them by value, since the operations run after this
  // function has returned.
  auto none = [] {};
  auto fail = [](const std::string&) {};
  // Direct calls are the consent getter, the three readiness queries, the banner's show listener
  // and Destroy; the other rows are posted. The banner's show listener thus differs from the
  // interstitial and reward ones, which go to the UI thread.
  return {
      {"Init", [](IBridge& b) { b.Init(); }, kSdk, "initADSDK", {"android.app.Application"}, "ui"},
      {"SetHaldenConsentEnable",
       [](IBridge& b) { b.SetHaldenConsentEnable(true); },
       kSdk,
       "setHaldenConsentEnable",
       {kActivity, "boolean"},
       "ui"},
      {"GetHaldenConsentEnable",
       [](IBridge& b) { b.GetHaldenConsentEnable(); },
       kSdk,
       "isHaldenConsentEnable",
       {},
       "main"},
      {"SetLoadInterstitialAdListener",
       [=](IBridge& b) { b.SetLoadInterstitialAdListener(none, fail); },
       kInter,
       "setAdLoadStatusListener",
       {sdk::kAdLoadListener.data()},
       "ui"},
      {"LoadInterstitialAd", [](IBridge& b) { b.LoadInterstitialAd(); }, kInter, "loadAd", {}, "ui"},
      {"IsInterstitialAdReady",
       [](IBridge& b) { b.IsInterstitialAdReady(); },
       kInter,
       "isAdReady",
       {},
       "main"},
      {"SetShowInterstitialAdListener",
       [=](IBridge& b) { b.SetShowInterstitialAdListener(none, none, none); },
       kInter,
       "setAdListener",
       {sdk::kInterstitialListener.data()},
       "ui"},
      {"ShowInterstitialAd", [](IBridge& b) { b.ShowInterstitialAd(); }, kInter, "showAd", {}, "ui"},
      {"SetLoadRewardAdListener",
       [=](IBridge& b) { b.SetLoadRewardAdListener(none, fail); },
       kReward,
       "setAdLoadStatusListener",
       {sdk::kAdLoadListener.data()},
       "ui"},
      {"LoadRewardAd", [](IBridge& b) { b.LoadRewardAd(); }, kReward, "loadAd", {}, "ui"},
      {"IsRewardAdReady", [](IBridge& b) { b.IsRewardAdReady(); }, kReward, "isAdReady", {}, "main"},
      {"SetShowRewardAdListener",
       [=](IBridge& b) { b.SetShowRewardAdListener(none, none, none, none); },
       kReward,
       "setAdListener",
       {sdk::kRewardListener.data()},
       "ui"},
      {"ShowRewardAd", [](IBridge& b) { b.ShowRewardAd(); }, kReward, "showAd", {}, "ui"},
      {"SetLoadBannerAdListener",
       [=](IBridge& b) { b.SetLoadBannerAdListener(none, fail); },
       kBanner,
       "setAdLoadStatusListener",
       {sdk::kAdLoadListener.data()},
       "ui"},
      {"LoadBannerAd", [](IBridge& b) { b.LoadBannerAd(); }, kBanner, "loadAd", {}, "ui"},
      {"IsBannerAdRready", [](IBridge& b) { b.IsBannerAdRready(); }, kBanner, "isAdReady", {}, "main"},
      {"SetShowBannerAdListener",
       [=](IBridge& b) { b.SetShowBannerAdListener(none, none); },
       kBanner,
       "setAdListener",
       {sdk::kBannerListener.data()},
       "main"},
      {"ShowBannerAd(BOTTOM)",
       [](IBridge& b) { b.ShowBannerAd(BannerAdPosition::BOTTOM); },
       kBanner,
       "showAd",
       {"java.lang.String"},
       "ui",
       "b"},
      {"ShowBannerAd(TOP)",
       [](IBridge& b) { b.ShowBannerAd(BannerAdPosition::TOP); },
       kBanner,
       "showAd",
       {"java.lang.String"},
       "ui",
       "t"},
      {"HideBannerAd", [](IBridge& b) { b.HideBannerAd(); }, kBanner, "hideBannerAd", {}, "ui"},
      {"Destroy", [](IBridge& b) { b.Destroy(); }, kSdk, "onDestory", {}, "main"},
  };
}

// One bridge runs through the whole table in order, starting with Init, while each row gets its
// own recording so that the count of one covers that row alone.
TEST_F(AdBridgeFixture, EveryOperationMakesItsOneJavaCallOnItsThread) {
  AndroidBridge bridge;
  Log::SetMuted(true);  // showing without a loaded ad makes the library warn
  for (const BridgeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    java::Recording rec;
    c.op(bridge);
    // A posted call runs later on the UI thread, so the recording is complete only once the
    // runtime is idle.
    ASSERT_TRUE(java::Runtime::WaitIdle());
    auto calls = LibraryCalls(rec);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, c.className);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].argTypes, c.argTypes);
    EXPECT_EQ(calls[0].thread, c.thread);
    EXPECT_TRUE(calls[0].error.empty()) << calls[0].error;
    if (c.firstArg) {
      EXPECT_THAT(calls[0].argValues, ElementsAre(c.firstArg));
    }
    // A posted call goes through the activity, from the game's thread.
    const bool posted = std::string(c.thread) == "ui";
    // The hop and the library call are on different threads: a posted row shows runOnUiThread at
    // "main" and its library call at "ui". A direct row must show no hop at all.
    EXPECT_EQ(CallsOn(rec, "runOnUiThread"),
              posted ? std::vector<std::string>{kActivity + "@main"} : std::vector<std::string>{});
  }
  Log::SetMuted(false);
}

// Only the lookup of the application stays on the caller's thread; the initADSDK call that
// receives it is the posted one checked in the table.
TEST_F(AdBridgeFixture, InitAsksTheActivityForTheApplicationOnTheCallersThread) {
  AndroidBridge bridge;
  java::Recording rec;
  bridge.Init();
  ASSERT_TRUE(java::Runtime::WaitIdle());
  EXPECT_THAT(CallsOn(rec, "getApplication"), ElementsAre(kActivity + "@main"));
}

TEST_F(AdBridgeFixture, BeforeInitTheFacadeAnswersFalseWithoutTouchingJava) {
  HaldenADManager::_bridge = nullptr;
  java::Recording rec;
  EXPECT_FALSE(HaldenADManager::IsRewardAdReady());
  EXPECT_FALSE(HaldenADManager::IsInterstitialAdReady());
  EXPECT_FALSE(HaldenADManager::IsBannerAdRready());
  HaldenADManager::LoadRewardAd();
  HaldenADManager::ShowRewardAd();
  HaldenADManager::SetShowRewardAdListener([] {}, [] {}, [] {}, [] {});
  HaldenADManager::ShowBannerAd(BannerAdPosition::BOTTOM);
  HaldenADManager::Destroy();
  // Without this wait, a call wrongly posted to the UI thread could arrive after the check and go
  // unnoticed. The check then looks at all recorded calls, not just those to the library's
  // classes.
  ASSERT_TRUE(java::Runtime::WaitIdle());
  EXPECT_THAT(rec.Calls(), IsEmpty());
}

// Follows the shutdown chain: the dispatcher object is destroyed, a frame runs, and by then its
// instance and scene object are gone and onDestory has been called once, directly on the main
// thread.
TEST_F(AdBridgeFixture, TheAdDispatchersEndShutsTheLibraryDown) {
  HaldenADManager::Init();
  ASSERT_NE(Halden::Library::Loom::Instance(), nullptr);
  java::Recording rec;
  Destroy(Halden::Library::Loom::Instance());
  Step();
  EXPECT_EQ(Halden::Library::Loom::Instance(), nullptr);
  EXPECT_EQ(SceneObject::Find("Loom"), nullptr);
  const auto calls = rec.CallsTo(kSdk, "onDestory");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, "main");
}

TEST_F(AdBridgeFixture, ALoadFailureReachesTheGameOnTheMainThreadWithTheLibrarysReason) {
  // Starts from the current options so that only the mode and the load time change.
  sdk::AdOptions o = sdk::AdLibrary::Options();
  o.mode = *sdk::AdMode::Parse("nofill");
  o.loadSeconds = 0.1;
  sdk::AdLibrary::SetOptions(o);
  HaldenADManager::Init();
  std::vector<std::string> heard;
  HaldenADManager::SetLoadRewardAdListener(
      [&] { heard.push_back("loaded"); },
      [&](const std::string& reason) {
        // The thread is written into the entry, so a report from elsewhere would read "no
        // fill@other" and fail the comparison below.
        heard.push_back(reason + (java::IsMainThread() ? "@main" : "@other"));
      });
  HaldenADManager::LoadRewardAd();
  Log::SetMuted(true);
  // Half a second of frames covers the 0.1 s load and leaves time for the failure to be handed to
  // the main thread.
  StepSeconds(0.5);
  Log::SetMuted(false);
  EXPECT_THAT(heard, ElementsAre("no fill@main"));
}

// The click listener is registered too but must stay silent, so the exact list also proves that
// watching a video is not reported as a click.
TEST_F(AdBridgeFixture, RewardThenCloseReachTheGameInThatOrderOnTheMainThread) {
  sdk::AdOptions o = sdk::AdLibrary::Options();
  o.mode = *sdk::AdMode::Parse("watched");
  o.loadSeconds = 0.1;
  sdk::AdLibrary::SetOptions(o);
  HaldenADManager::Init();
  std::vector<std::string> heard;
  // Builds a listener for one event. The inner lambda copies what, because that parameter is gone
  // by the time the report arrives, but refers to heard, which lives as long as the test.
  auto note = [&](const char* what) {
    return
        [&heard, what] { heard.push_back(std::string(what) + (java::IsMainThread() ? "@main" : "@other")); };
  };
  HaldenADManager::SetShowRewardAdListener(note("shown"), note("clicked"), note("closed"), note("rewarded"));
  HaldenADManager::LoadRewardAd();
  // Longer than the 0.1 s load, so the ad must be ready before it is shown.
  StepSeconds(0.3);
  ASSERT_TRUE(HaldenADManager::IsRewardAdReady());
  HaldenADManager::ShowRewardAd();
  StepSeconds(0.1);
  EXPECT_THAT(heard, ElementsAre("shown@main", "rewarded@main", "closed@main"));
}

}  // namespace
}  // namespace ostrel::test
