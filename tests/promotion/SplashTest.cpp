// The splash scene against the desktop promotion library and a loopback picture server: which
// starts show the splash, what a start downloads, the countdown, the taps and the click log.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>

#include "content/SplashScene.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "promotion/InvariantTime.h"
#include "promotion/PromotionWorld.h"
#include "promotion/SplashManager.h"
#include "sdk/analytics/AnalyticsLibrary.h"

namespace ostrel::test {
namespace {

using GameCenter::Splash::InvariantTime;
using GameCenter::Splash::SplashManager;
using Clock = std::chrono::system_clock;
using std::chrono::hours;
using std::chrono::minutes;

// Used both as the package in the rules and as the installed package, so the two are sure to
// match.
constexpr const char* kPromoted = "org.example.tidepool";

// Now, a year earlier: the same day of the month in another month.
std::string SameDayLastYear() {
  // The text has the form "12/31/2024 23:59:00": the four characters from index 6 are the year, so
  // this example becomes "12/31/2023 23:59:00".
  std::string last = GameCenter::Splash::InvariantTime::Format(std::chrono::system_clock::now());
  last.replace(6, 4, std::to_string(std::stoi(last.substr(6, 4)) - 1));
  if (last.compare(0, 5, "02/29") == 0) last.replace(3, 2, "28");  // no twin a year earlier
  return last;
}

class SplashTest : public PromotionWorld {
 protected:
  // Builds rules under which the splash shows, so that each test needs to change only the one
  // thing it is about. They stay in rules_ and reach the disk in Start; until then SetSplash can
  // still alter them.
  void SetUp() override {
    PromotionWorld::SetUp();
    splashPng_ = PngBytes(36, 64);
    buttonPng_ = PngBytes(30, 10);
    Serve("/splash.png", splashPng_);
    Serve("/button.png", buttonPng_);
    rules_ = Json::Parse(R"({"splash": {"loadEnable": true, "showEnable": true, "stayTime": 3,
        "showInterval": 0, "maxShowTimes": 0, "buttonMarginBottom": 120,
        "clickLink": "https://store.example/tidepool"}})")
                 .value();
    // A reference into rules_, so the calls below fill in the stored rules themselves and not a
    // copy.
    Json& splash = *rules_.Find("splash");
    splash.Set("packageName", Json(kPromoted));
    Json image = Json::MakeObject();
    // The checksum is taken from the very bytes the server hands out, so a finished download
    // passes its check. The address is only a path and relies on the host setting made in
    // PromotionWorld::SetUp.
    image.Set("width", Json(1080)).Set("url", Json("/splash.png")).Set("md5", Json(Md5(splashPng_)));
    splash.Set("images", Json::MakeArray().Push(image));
    Json button = Json::MakeObject();
    button.Set("url", Json("/button.png")).Set("md5", Json(Md5(buttonPng_)));
    splash.Set("button", button);
    // Consent counts as given, which keeps that question out of the tests that are not about it.
    Settings::SetInt("agree_gdpr", 1);
  }

 public:
  // Public from here on because the lambdas in the rule table are not members and could not reach
  // protected ones.
  void SetSplash(std::string_view key, Json value) { rules_.Find("splash")->Set(key, std::move(value)); }
  // Puts the pictures where an earlier start would have left its downloads. A test that leaves
  // this out begins with nothing on disk.
  void PlacePictures(bool splash = true, bool button = true) {
    if (splash) WriteFile(Files::DataPath("splash.png"), splashPng_);
    if (button) WriteFile(Files::DataPath("button.png"), buttonPng_);
  }

  // One start of the app: the splash scene, then its first frame.
  void Start() {
    // The rules are written last, just before the scene is built, so that they include what the
    // test changed. Splash is registered first and is scene 0. A test that starts twice has to
    // reset the world and clear the scene registry in between.
    WriteRules(rules_);
    Scenes::Register({"Splash", BuildSplashScene, {}});
    Scenes::Register({"Loading", [] { SceneObject::Create("LoadingMarker"); }, {}});
    Scenes::Load(0);
    World::Get().FlushSceneSwitch();
    Step();
  }
  // A skipped splash has already given way to Loading by the end of the first frame, so the active
  // scene tells the two outcomes apart.
  bool Shown() const { return Scenes::ActiveName() == "Splash"; }
  // Null once the splash scene is gone, so callers look it up again instead of keeping the pointer
  // across a scene switch.
  SplashManager* Manager() const {
    SceneObject* o = SceneObject::Find("SplashManager");
    return o ? o->GetComponent<SplashManager>() : nullptr;
  }
  static std::string TimeAgo(Clock::duration ago) { return InvariantTime::Format(Clock::now() - ago); }

 protected:
  Json rules_;
  std::string splashPng_, buttonPng_;
};

// [Show rules] --------------------------------------------------------------------------------
struct RuleCase {
  // Becomes the last part of the test's name, where only letters, digits and underscores are
  // allowed.
  const char* name;
  // Runs after the pictures are placed and before Start writes the rules, so a case can change the
  // rules, the settings or the files.
  std::function<void(SplashTest&)> arrange;
  bool shown;
};

// Joins the splash fixture with a table row as parameter, so that each row runs as its own test in
// a fresh world.
class SplashRuleTest : public SplashTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(SplashRuleTest, DecidesWhetherThisStartShowsTheSplash) {
  PlacePictures();
  GetParam().arrange(*this);
  Start();
  EXPECT_EQ(Shown(), GetParam().shown);
}

const RuleCase kRuleCases[] = {
    {"everything_allows", [](SplashTest&) {}, true},
    {"show_disabled", [](SplashTest& t) { t.SetSplash("showEnable", Json(false)); }, false},
    {"stay_time_zero", [](SplashTest& t) { t.SetSplash("stayTime", Json(0)); }, false},
    {"interval_not_yet_over",
     [](SplashTest& t) {
       // Ten minutes since the last show is less than the interval of 30, so this start skips. The
       // next case has 40 minutes behind it and shows.
       t.SetSplash("showInterval", Json(30));
       Settings::SetString("splash_last_show_time", SplashTest::TimeAgo(minutes(10)));
     },
     false},
    {"interval_over",
     [](SplashTest& t) {
       t.SetSplash("showInterval", Json(30));
       Settings::SetString("splash_last_show_time", SplashTest::TimeAgo(minutes(40)));
     },
     true},
    {"no_interval",
     [](SplashTest& t) {
       // Even a show at this very moment does not block the next one, so an interval of 0 switches
       // the check off.
       t.SetSplash("showInterval", Json(0));
       Settings::SetString("splash_last_show_time", SplashTest::TimeAgo(minutes(0)));
     },
     true},
    {"daily_cap_reached_today",
     [](SplashTest& t) {
       // Two shows are counted for today and two are allowed, so the cap is reached. The base
       // rules have 0 here, which does not block the first case and so means no cap.
       t.SetSplash("maxShowTimes", Json(2));
       Settings::SetInt("splash_show_times", 2);
       Settings::SetString("splash_last_show_time", SplashTest::TimeAgo(minutes(0)));
     },
     false},
    // The same day of the month a year ago: only the day of the month counts, so no reset.
    {"daily_cap_same_day_of_another_month",
     [](SplashTest& t) {
       t.SetSplash("maxShowTimes", Json(2));
       Settings::SetInt("splash_show_times", 2);
       Settings::SetString("splash_last_show_time", SameDayLastYear());
     },
     false},
    // Unreadable: as if there were none, and the count of its unknown day starts again.
    {"stored_time_unreadable",
     [](SplashTest& t) {
       t.SetSplash("showInterval", Json(30));
       t.SetSplash("maxShowTimes", Json(2));
       Settings::SetInt("splash_show_times", 2);
       // Day first and with dots, so it does not parse as the month-first form with slashes.
       // Neither the interval of 30 nor the full count of 2 may then hold the splash back.
       Settings::SetString("splash_last_show_time", "31.12.2024 23:59:00");
     },
     true},
    {"splash_picture_fails_its_check",
     [](SplashTest&) { WriteFile(Files::DataPath("splash.png"), "not the picture"); }, false},
};

INSTANTIATE_TEST_SUITE_P(Rules, SplashRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, DailyCapResetsWhenTheDayOfTheMonthChanged) {
  PlacePictures();
  SetSplash("maxShowTimes", Json(2));
  Settings::SetInt("splash_show_times", 2);
  // Two days back can never fall on the same day of the month, whatever today is.
  Settings::SetString("splash_last_show_time", SplashTest::TimeAgo(hours(24 * 2)));
  Start();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Settings::GetInt("splash_show_times"), 1);  // reset to 0, then this show
}

TEST_F(SplashTest, PictureThatPassesItsCheckButDoesNotDecodeIsNoShow) {
  const std::string notAPicture = "right bytes, wrong kind";
  WriteFile(Files::DataPath("splash.png"), notAPicture);
  // Places only the button; placing both would overwrite the odd file just written.
  PlacePictures(false, true);
  Json image = Json::MakeObject();
  // The rules carry the checksum of these very bytes, so the file passes that check and only
  // decoding can fail.
  image.Set("width", Json(1080)).Set("url", Json("/splash.png")).Set("md5", Json(Md5(notAPicture)));
  SetSplash("images", Json::MakeArray().Push(image));
  // The failure is expected to be logged, and muting keeps it out of the test output.
  Log::SetMuted(true);
  Start();
  Step(2);
  Log::SetMuted(false);
  EXPECT_FALSE(Shown());
  // The count and the time belong to a real show. Were they written before decoding, a broken
  // picture would use up the daily cap and start the interval.
  EXPECT_FALSE(Settings::HasKey("splash_show_times"));
  EXPECT_FALSE(Settings::HasKey("splash_last_show_time"));
  EXPECT_EQ(ClickNames(), std::vector<std::string>{"gc_30001"});  // decided, as for a missing picture
}

TEST_F(SplashTest, ConsentInEuropeIsAskedUntilAgreed) {
  PlacePictures();
  // Takes back the consent given in SetUp, so that this start has to settle it.
  Settings::DeleteKey("agree_gdpr");
  Settings::SetInt(sdk::kIsEuropeKey, 1);
  Settings::SetInt(sdk::kPersonalizedAdsKey, 0);
  Start();
  EXPECT_FALSE(Shown());
  // Since no answer is stored, the next start comes to the same question again.
  EXPECT_FALSE(Settings::HasKey("agree_gdpr"));
  // Nothing of a show happened on a skipped start.
  EXPECT_FALSE(Settings::HasKey("splash_show_times"));
  EXPECT_FALSE(Settings::HasKey("splash_last_show_time"));
}

TEST_F(SplashTest, ConsentOutsideEuropeIsRecordedAndTheSplashShows) {
  PlacePictures();
  Settings::DeleteKey("agree_gdpr");
  // The missing consent is filled in by the start itself, which then goes on to show the splash in
  // the same run.
  Settings::SetInt(sdk::kIsEuropeKey, 0);
  Start();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Settings::GetInt("agree_gdpr"), 1);
}

class NewUserSplashTest : public SplashTest {
  void SetUp() override {
    // Has to come before the base SetUp, which turns it into the installation record. Twenty hours
    // is inside the first day, while the other tests start 72 hours after installation.
    installedAgo_ = hours(20);
    SplashTest::SetUp();
  }
};

TEST_F(NewUserSplashTest, NoSplashInTheFirstDayAfterInstallation) {
  PlacePictures();
  Start();
  EXPECT_FALSE(Shown());
}

// [Downloads] ---------------------------------------------------------------------------------
TEST_F(SplashTest, MissingPictureIsFetchedForALaterStartAndThisStartSkips) {
  // No pictures were placed, so this start can only request them and move on.
  Start();
  EXPECT_FALSE(Shown());
  // The decision to show was made before the picture was found missing.
  EXPECT_EQ(ClickNames(), std::vector<std::string>{"gc_30001"});
  ASSERT_TRUE(StepUntil([] {
    return Files::Exists(Files::DataPath("splash.png")) && Files::Exists(Files::DataPath("button.png"));
  }));
  // The stored file has the same checksum as the served bytes, and a single hit shows that waiting
  // did not trigger a second request.
  EXPECT_EQ(Md5(*Files::ReadText(Files::DataPath("splash.png"))), Md5(splashPng_));
  EXPECT_EQ(Hits("/splash.png"), 1);

  // Start registers both scenes again, so the registry is emptied along with the world. The data
  // folder is kept, and that is what lets this start show the splash.
  World::Reset();
  Scenes::ClearRegistry();
  Start();
  EXPECT_TRUE(Shown());
}

TEST_F(SplashTest, NoDownloadWhileThePromotedAppIsInstalled) {
  Settings::SetString("android.installed_packages", kPromoted);
  Start();
  // The condition never holds, so this simply runs 20 frames, time in which an unwanted download
  // would reach the server. The false result is expected and ignored.
  StepUntil([] { return false; }, 20);
  EXPECT_EQ(Hits("/splash.png"), 0);
  EXPECT_EQ(Hits("/button.png"), 0);
}

TEST_F(SplashTest, MissingButtonPictureShowsTheSplashWithoutIt) {
  // Unlike the splash picture, the button is optional: without its file the scene still shows and
  // only the button object is switched off.
  PlacePictures(true, false);
  Start();
  ASSERT_TRUE(Shown());
  SplashManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->SplashImage->texture, nullptr);
  EXPECT_FALSE(m->ButtomImage->gameObject().activeSelf());
}

// [A shown splash] ----------------------------------------------------------------------------
TEST_F(SplashTest, ShownSplashCountsDownAndThenOpensTheNextScene) {
  PlacePictures();
  Start();
  ASSERT_TRUE(Shown());
  SplashManager* m = Manager();
  ASSERT_NE(m, nullptr);
  // The button picture sits at its margin, at its own pixel size.
  auto* buttonRect = m->ButtomImage->GetComponent<RectTransform>();
  // 120 is the buttonMarginBottom of the rules, and 30 by 10 is the size the button PNG was made
  // with.
  EXPECT_EQ(buttonRect->anchoredPosition, glm::vec2(0, 120));
  EXPECT_EQ(buttonRect->sizeDelta, glm::vec2(30, 10));
  EXPECT_EQ(m->sponsoredText->text(), App::ProductName() + " Family");
  EXPECT_EQ(Settings::GetInt("splash_show_times"), 1);
  const std::string stored = Settings::GetString("splash_last_show_time");
  ASSERT_TRUE(InvariantTime::Parse(stored)) << stored;
  // The stored text goes back through the parser, which shows that the next start will be able to
  // read it.
  EXPECT_LT(Clock::now() - *InvariantTime::Parse(stored), minutes(1));

  // "3", "2", "1" a second apart; at 3 s the text turns "0" and the next scene replaces the
  // splash at the end of that very frame.
  std::vector<std::string> texts{m->CountdownText->text()};
  int frames = 0;
  // The limit of 300 frames, five seconds at 60 a second, ends the loop should the splash never
  // close.
  while (Shown() && frames < 5 * 60) {
    // Looked up anew in each round, right after Shown has confirmed that the scene is still there,
    // because any Step may replace it. A text is kept only when it differs from the last, so 60
    // equal frames leave one entry.
    const std::string& text = Manager()->CountdownText->text();
    if (text != texts.back()) texts.push_back(text);
    Step();
    ++frames;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1"}));
  // Three seconds at 60 frames each make 180, with one frame of tolerance for rounding in the
  // summed frame times.
  EXPECT_NEAR(frames, 3 * 60, 1);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // The first name is logged when the decision to show is made, the second only when the splash
  // really appears; a start without a picture stops after the first.
  EXPECT_EQ(ClickNames(), (std::vector<std::string>{"gc_30001", "gc_30002"}));
}

TEST_F(SplashTest, TappingThePictureOpensTheLinkAndGoesOn) {
  PlacePictures();
  Start();
  ASSERT_TRUE(Shown());
  Manager()->SplashImage->GetComponent<Button>()->Click();
  // Only about three frames have passed since the start, far from the 180 of the countdown, so the
  // scene change must come from the tap.
  Step(2);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  EXPECT_EQ(App::LastOpenedURL(), "https://store.example/tidepool");
  // The click carries no title and no label, so its bundle has just these three entries.
  EXPECT_EQ(ClickEntries().back(),
            (std::vector<std::string>{"name_s:putString=gc_30003", "type_s:putString=Splash",
                                      std::string("target_pkg_name_s:putString=") + kPromoted}));
  const auto record = LogLines("RecordClickTime");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0]["args"][0]["value"].AsString(), kPromoted);
  EXPECT_EQ(record[0]["args"][1]["value"].AsInt(), 2);
}

TEST_F(SplashTest, EmptyClickLinkMakesThePictureDoNothing) {
  PlacePictures();
  // Set before Start, which writes the rules; a later change would not reach the library.
  SetSplash("clickLink", Json(""));
  Start();
  ASSERT_TRUE(Shown());
  Manager()->SplashImage->GetComponent<Button>()->Click();
  Step(2);
  // The tap neither ends the splash early nor adds a click to the log: the two names below are the
  // ones any shown splash leaves.
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ClickNames(), (std::vector<std::string>{"gc_30001", "gc_30002"}));
  EXPECT_TRUE(LogLines("RecordClickTime").empty());
}

TEST_F(SplashTest, SkipButtonGoesOnAtOnce) {
  PlacePictures();
  Start();
  ASSERT_TRUE(Shown());
  SceneObject& skip = FindObject("Canvas/SkipButton");
  skip.GetComponent<Button>()->Click();
  // As with the tap on the picture, two frames are too few for the countdown to have ended the
  // splash.
  Step(2);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  EXPECT_EQ(ClickNames().back(), "gc_30004");
}

// [Stored show time] --------------------------------------------------------------------------
TEST(InvariantTimeTest, WritesAndReadsTheSameInvariantForm) {
  std::tm tm{};
  // The struct counts years from 1900 and months from 0, so 124 and 11 stand for December 2024.
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 31;
  tm.tm_hour = 23;
  tm.tm_min = 59;
  // A negative value lets mktime work out daylight saving for that date; a wrong fixed value could
  // shift the hour.
  tm.tm_isdst = -1;
  // mktime reads the fields as local time, so the expected text holds only when Format and
  // DayOfMonth use local time too.
  const auto time = Clock::from_time_t(std::mktime(&tm));
  EXPECT_EQ(InvariantTime::Format(time), "12/31/2024 23:59:00");
  EXPECT_EQ(InvariantTime::Parse("12/31/2024 23:59:00"), time);
  EXPECT_EQ(InvariantTime::DayOfMonth(time), 31);
  // In turn: a month 31, no seconds, another layout, a day that February lacks, an hour past 23,
  // and nothing at all. The February date has to be refused, not carried over into March.
  for (const char* bad : {"31/12/2024 23:59:00", "12/31/2024 23:59", "2024-12-31 23:59:00",
                          "02/30/2024 10:00:00", "12/31/2024 24:00:00", ""})
    EXPECT_FALSE(InvariantTime::Parse(bad)) << bad;
}

}  // namespace
}  // namespace ostrel::test
