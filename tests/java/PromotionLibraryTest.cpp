// The desktop promotion library: package default answers, rules from the data folder with the
// host from the settings, the card listener called from the worker, and the click log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Json.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using java::Value;
using ::testing::ElementsAre;

// Two images have addresses relative to the host and the widest has an absolute one, so the tests
// can tell what depends on the stored host.
constexpr const char* kRules = R"({
  "splash": {"loadEnable": true, "showEnable": true, "packageName": "org.example.game",
             "clickLink": "market://details?id=org.example.game", "stayTime": 3, "showInterval": 30,
             "maxShowTimes": 2, "buttonMarginBottom": 120,
             "images": [{"width": 720, "url": "/s/720.png", "md5": "aa"},
                        {"width": 1080, "url": "/s/1080.png", "md5": "bb"},
                        {"width": 1440, "url": "https://other.test/1440.png", "md5": "cc"}],
             "button": {"url": "/s/button.png", "md5": "dd"}},
  "sqcard": {"enable": 1, "playerIntervalTimes": 2,
             "videos": [{"url": "/v/a.mp4", "md5": "ee", "link": "https://example.org/a", "title": "A",
                         "packageName": "org.example.a"}]},
  "gameCenter": {"games": [{"title": "A", "packageName": "org.example.a", "link": "https://example.org/a"}]}
})";

class PromotionLibraryTest : public JavaFixture {
 protected:
  // For the getters without arguments. splashImageUrl takes a width and is called on the class
  // directly.
  Value Splash(const char* method) {
    return java::Class::Find(sdk::kSplashCloudControlClass).CallStatic(method);
  }
  java::Class Card() { return java::Class::Find(sdk::kSqcardCloudClass); }
  // Reloads after writing so that the new rules count at once, without waiting for the worker to
  // notice the file. A failed write ends only this helper, not the test that called it.
  void WriteRules(const std::string& text) {
    ASSERT_TRUE(Files::WriteAtomic(Files::DataPath(sdk::kPromotionRulesFile), text));
    sdk::PromotionLibrary::Reload();
  }
};

TEST_F(PromotionLibraryTest, PackageDefaultAnswersFalseZeroAndEmpty) {
  // Makes sure that the answers below come from the package's own rules and not from a file in the
  // data folder.
  EXPECT_THAT(sdk::PromotionRules::ReadSource().second, ::testing::EndsWith("promotion.json"));
  java::Class splash = java::Class::Find(sdk::kSplashCloudControlClass);
  // Missing texts are empty strings and not null, so callers can read them as strings without a
  // check.
  EXPECT_EQ(splash.CallStatic("splashImageUrl", 1080).AsString(), "");
  EXPECT_EQ(Splash("buttonImageUrl").AsString(), "");
  EXPECT_FALSE(Splash("getSplashLoadEnable").AsBool());
  EXPECT_FALSE(Splash("getSplashShowEnable").AsBool());
  EXPECT_EQ(Splash("getPackageName").AsString(), "");
  EXPECT_EQ(Splash("getClickLink").AsString(), "");
  for (const char* m : {"getStayTime", "getShowInterval", "getMaxShowTimes", "getButtonMarginBottom"})
    EXPECT_EQ(Splash(m).AsInt(), 0) << m;
  java::Object activity = android::Activity::Current().object();
  Card().CallStatic("init", activity);
  // The card switch is declared as an int, unlike the boolean splash switches, and typed reads do
  // not convert.
  EXPECT_EQ(Card().CallStatic("getSqcardEnable").AsInt(), 0);
  EXPECT_EQ(Card().CallStatic("getPlayerIntervalTimes").AsInt(), 0);
  EXPECT_EQ(Card().CallStatic("getSqcardInfo", activity, "com.orbis.ostrel", "1.0.0").AsString(), "");
}

TEST_F(PromotionLibraryTest, RulesComeFromTheDataFolderWithTheHostFromSettings) {
  WriteRules(kRules);
  java::Class splash = java::Class::Find(sdk::kSplashCloudControlClass);
  // No host stored: relative addresses offer nothing, absolute ones stay.
  EXPECT_EQ(splash.CallStatic("splashImageUrl", 1080).AsString(), "https://other.test/1440.png&cc");
  Settings::SetString(sdk::kPromotionHostKey, "https://cdn.test/");
  // Reloaded because the host is taken from the settings at this point and not at each query.
  sdk::PromotionLibrary::Reload();
  // The stored host ends in a slash and the address begins with one, yet the result has just one
  // between them.
  EXPECT_EQ(splash.CallStatic("splashImageUrl", 1080).AsString(), "https://cdn.test/s/1080.png&bb");
  // The smallest image at least as wide as asked wins: 800 gives 1080, although 720 is nearer. At
  // 2000 nothing is wide enough, so the widest is used.
  EXPECT_EQ(splash.CallStatic("splashImageUrl", 800).AsString(), "https://cdn.test/s/1080.png&bb");
  EXPECT_EQ(splash.CallStatic("splashImageUrl", 2000).AsString(), "https://other.test/1440.png&cc");
  EXPECT_EQ(Splash("buttonImageUrl").AsString(), "https://cdn.test/s/button.png&dd");
  EXPECT_TRUE(Splash("getSplashShowEnable").AsBool());
  // The click link is passed on as written. The host is not put in front of it.
  EXPECT_EQ(Splash("getClickLink").AsString(), "market://details?id=org.example.game");
  EXPECT_EQ(Splash("getStayTime").AsInt(), 3);
  EXPECT_EQ(Card().CallStatic("getPlayerIntervalTimes").AsInt(), 2);

  java::Object activity = android::Activity::Current().object();
  auto info =
      Json::Parse(Card().CallStatic("getSqcardInfo", activity, "com.orbis.ostrel", "1.0.0").AsString());
  ASSERT_TRUE(info);
  // The answer is the text of a JSON array with one object per video. The rules' url and md5 are
  // joined in video_url, and link appears as pkg_url.
  ASSERT_EQ(info->size(), 1u);
  EXPECT_EQ((*info)[0]["video_url"].AsString(), "https://cdn.test/v/a.mp4&ee");
  EXPECT_EQ((*info)[0]["pkg_url"].AsString(), "https://example.org/a");
  EXPECT_EQ((*info)[0]["text_title"].AsString(), "A");
  EXPECT_EQ((*info)[0]["package_name"].AsString(), "org.example.a");
}

TEST_F(PromotionLibraryTest, MalformedRulesGiveTheDefaultAnswers) {
  Log::SetMuted(true);
  WriteRules("{ not json");
  // Unmuted before the checks, so that only the expected complaint about the rules is hidden.
  Log::SetMuted(false);
  EXPECT_FALSE(Splash("getSplashShowEnable").AsBool());
  EXPECT_EQ(Card().CallStatic("getSqcardEnable").AsInt(), 0);
}

// A rules file far larger than rules can be (a sparse 100 GB file) is never read into memory: it
// counts as damaged, with a warning, and the library gives its built-in answers.
TEST_F(PromotionLibraryTest, RulesLargerThanAnyRulesGiveTheDefaultAnswers) {
  WriteRules(kRules);
  // Shows that the good rules were in force first. The false further down therefore means that the
  // reload dropped them, not that they never loaded.
  ASSERT_TRUE(Splash("getSplashShowEnable").AsBool());
  const std::string path = Files::DataPath(sdk::kPromotionRulesFile);
  // Extends the file to 100 * 2^30 bytes, and the added part is a hole that takes almost no disk
  // space. The rules text stays at the start. The shift needs off_t, since the result does not fit
  // an int.
  ASSERT_EQ(::truncate(path.c_str(), off_t{100} << 30), 0);
  int problems = Log::ErrorCount();
  Log::SetMuted(true);
  sdk::PromotionLibrary::Reload();
  Log::SetMuted(false);
  // Muting hides the text but does not stop the count, so exactly one more problem must be seen.
  EXPECT_EQ(Log::ErrorCount(), problems + 1);
  EXPECT_FALSE(Splash("getSplashShowEnable").AsBool());
  EXPECT_EQ(Card().CallStatic("getSqcardEnable").AsInt(), 0);
}

TEST_F(PromotionLibraryTest, CardListenerHearsFromTheWorkerWhenDataArrivesOrChanges) {
  Heard heard;
  // Each event is noted as the method, its argument and the thread it came on. With no rules file
  // the listener is still told once, with false.
  Card().CallStatic("setSqcardCloudInterListener", heard.Listener(std::string(sdk::kSqcardCloudInterface)));
  Step();
  EXPECT_THAT(heard.events(), ElementsAre("getSqinfoState(false)@promotion-worker"));
  // The host has to be stored and reloaded before the file appears, because the worker does not
  // read settings itself. This reload brings no second false to the listener.
  Settings::SetString(sdk::kPromotionHostKey, "https://cdn.test");
  sdk::PromotionLibrary::Reload();  // the host is read on the main thread
  ASSERT_TRUE(Files::WriteAtomic(Files::DataPath(sdk::kPromotionRulesFile), kRules));
  // Nothing calls Reload after the write, so the true can only come from the worker's own look at
  // the file.
  StepSeconds(2);  // the worker notices the new file
  EXPECT_THAT(heard.events(),
              ElementsAre("getSqinfoState(false)@promotion-worker", "getSqinfoState(true)@promotion-worker"));
  StepSeconds(2);  // unchanged: no further call
  EXPECT_EQ(heard.events().size(), 2u);
}

TEST_F(PromotionLibraryTest, ClicksAreAppendedToThePromotionLog) {
  android::Bundle click;
  click.PutString("name_s", "gc_30003");
  click.PutLong("install_num_l", int64_t{4});
  java::Class log = java::Class::Find(sdk::kWyxLogUtilClass);
  // Both calls go to one log, and the lines are read back in the order of the calls.
  log.CallStatic("LogEvent", click.object());
  log.CallStatic("RecordClickTime", "org.example.game", 2);
  auto text = Files::ReadText(Files::DataPath(sdk::kPromotionLogFile));
  ASSERT_TRUE(text);
  std::istringstream in(*text);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  auto a = Json::Parse(first), b = Json::Parse(second);
  // Fatal, because both results are dereferenced below.
  ASSERT_TRUE(a && b);
  EXPECT_EQ((*a)["method"].AsString(), "LogEvent");
  // Entry 1 is install_num_l, the second put, so the log keeps the order of the puts and the
  // method used for each.
  EXPECT_EQ((*a)["args"][0]["entries"][1]["put"].AsString(), "putLong");
  EXPECT_EQ((*b)["method"].AsString(), "RecordClickTime");
  EXPECT_EQ((*b)["args"][1]["type"].AsString(), "int");
  EXPECT_EQ((*b)["args"][1]["value"].AsInt(), 2);
}

TEST_F(PromotionLibraryTest, NativeGameCenterShowsTheConfiguredGames) {
  WriteRules(kRules);
  java::Class::Find(sdk::kGameCenterActivityClass)
      .CallStatic("startActivity", android::Activity::Current().object(), "com.orbis.ostrel");
  // The cast gives null for any other kind of presenter, so it is checked before use.
  auto* center = dynamic_cast<sdk::HeadlessGameCenterPresenter*>(sdk::PromotionLibrary::GameCenter());
  ASSERT_NE(center, nullptr);
  EXPECT_TRUE(center->IsShowing());
  // Fatal, since the first game is taken by index below.
  ASSERT_EQ(center->games().size(), 1u);
  // Opens the game's link from the rules. The test sees this as the last opened address and needs
  // no frame step in between.
  sdk::PromotionLibrary::OpenGame(center->games()[0]);
  EXPECT_EQ(App::LastOpenedURL(), "https://example.org/a");
}

}  // namespace
}  // namespace ostrel::test
