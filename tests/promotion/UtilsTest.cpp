// The promotion utilities: click logging, links with the store fallback, the client id and the
// one-instance base of the promotion components.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/java/Runtime.h"
#include "platform/App.h"
#include "platform/Java.h"
#include "platform/Settings.h"
#include "promotion/ClickHelper.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/PromotionWorld.h"
#include "promotion/Singleton.h"
#include "promotion/Utils.h"
#include "promotion/VideoData.h"
#include "sdk/analytics/AnalyticsLibrary.h"

namespace ostrel::test {
namespace {

using GameCenter::Util::ClickHelper;
using GameCenter::Util::GameCenterAndroidUtil;

class UtilsTest : public PromotionWorld {};

TEST_F(UtilsTest, ClickTypeFollowsTheNamesFourthCharacter) {
  // In "gc_10042" the fourth character is '1', which gives GameCenter whatever follows it. "gc_"
  // has no fourth character, and "xx_1001" has a '1' there but the wrong prefix, so both are
  // Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"gc_1001", "GameCenter"}, {"gc_10042", "GameCenter"}, {"gc_2", "SqCard"}, {"gc_2zz", "SqCard"},
      {"gc_30001", "Splash"},    {"gc_4001", "Unknown"},     {"gc_", "Unknown"}, {"xx_1001", "Unknown"},
  };
  for (const auto& [name, type] : cases)
    ClickHelper::LogEvent(name, std::nullopt, std::nullopt, std::nullopt);
  const auto clicks = ClickEntries();
  // Stops here on a mismatch, because the loop uses the same index for both lists.
  ASSERT_EQ(clicks.size(), std::size(cases));
  for (size_t i = 0; i < clicks.size(); ++i)
    EXPECT_EQ(clicks[i][1], std::string("type_s:putString=") + cases[i].second) << cases[i].first;
}

TEST_F(UtilsTest, ClickCarriesOnlyTheGivenEntriesInOrder) {
  // A missing value leaves its entry out altogether instead of logging an empty one.
  ClickHelper::LogEvent("gc_30003", std::nullopt, "org.example.a", std::nullopt);
  ClickHelper::LogEvent("gc_20001", "A title", "org.example.b", "label");
  const auto clicks = ClickEntries();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], (std::vector<std::string>{"name_s:putString=gc_30003", "type_s:putString=Splash",
                                                 "target_pkg_name_s:putString=org.example.a"}));
  // The logged order is not the argument order: title, package and label go in, while label, title
  // and package come out.
  EXPECT_EQ(clicks[1], (std::vector<std::string>{"name_s:putString=gc_20001", "type_s:putString=SqCard",
                                                 "game_label_s:putString=label", "title_s:putString=A title",
                                                 "target_pkg_name_s:putString=org.example.b"}));
}

TEST_F(UtilsTest, StoreLinksFallBackToTheStoresWebPage) {
  struct Case {
    const char* link;
    const char* opened;
  };
  // A market link that finds no store app ends at the web page with the same id; an ordinary web
  // link opens unchanged.
  for (const Case& c : {Case{"market://details?id=org.example.a",
                             "https://play.google.com/store/apps/details?id=org.example.a"},
                        Case{"https://example.org/page", "https://example.org/page"}}) {
    // Lives for one round only, so the calls counted below belong to this link alone.
    java::Recording calls;
    GameCenterAndroidUtil::OpenUrl(c.link);
    Step();
    EXPECT_EQ(App::LastOpenedURL(), c.opened) << c.link;
    const auto categories = calls.CallsTo("android.content.Intent", "addCategory");
    ASSERT_EQ(categories.size(), 1u) << c.link;  // only the first intent asks for a browsable app
    EXPECT_EQ(categories[0].argValues[0], "android.intent.category.BROWSABLE");
  }
  // A link that nothing opens is dropped with a warning, never an exception.
  Log::SetMuted(true);
  EXPECT_NO_THROW(GameCenterAndroidUtil::OpenUrl("tel:12345"));
  Log::SetMuted(false);
}

TEST_F(UtilsTest, ClientIdInstalledPackagesAndFirstInstall) {
  // Nothing has stored a client id yet, so this is the fallback; the stored id then replaces it
  // without a restart.
  EXPECT_EQ(GameCenterAndroidUtil::GetCId(), "test");
  Settings::SetString(sdk::kClientIdKey, "cid-42");
  EXPECT_EQ(GameCenterAndroidUtil::GetCId(), "cid-42");

  Settings::SetString("android.installed_packages", "org.example.present");
  EXPECT_TRUE(GameCenterAndroidUtil::IsInstalled("org.example.present"));
  EXPECT_FALSE(GameCenterAndroidUtil::IsInstalled("org.example.absent"));
  // An empty name has to give a plain no, even while the list of installed packages is not empty.
  EXPECT_FALSE(GameCenterAndroidUtil::IsInstalled(""));

  const auto age = std::chrono::system_clock::now() - GameCenterAndroidUtil::GetFirstInstallTime();
  const double hours = std::chrono::duration<double>(age).count() / 3600;
  // 72 hours is the default age set by the base world, and 0.1 of an hour leaves six minutes for a
  // slow run.
  EXPECT_NEAR(hours, 72, 0.1);
}

TEST_F(UtilsTest, RecordClickTimeSwallowsErrors) {
  ClickHelper::RecordClickTime("org.example.a", 1);
  // Shows first that the call does log while the engine runs; otherwise the silent second call
  // would prove little.
  ASSERT_EQ(LogLines("RecordClickTime").size(), 1u);
  engine_.Stop();  // the log class is gone
  EXPECT_NO_THROW(ClickHelper::RecordClickTime("org.example.a", 1));
}

TEST_F(UtilsTest, FromJsonReadsATopLevelArray) {
  // Unknown keys such as "extra" are ignored, and the empty object still yields an element, with
  // its fields left empty.
  auto videos = GameCenter::Util::Utils::FromJson<GameCenter::Video::VideoData>(
      R"([{"video_url": "u&m", "pkg_url": "p", "text_title": "t", "package_name": "n", "extra": 1}, {}])");
  ASSERT_EQ(videos.size(), 2u);
  EXPECT_EQ(videos[0].video_url, "u&m");
  EXPECT_EQ(videos[0].package_name, "n");
  EXPECT_EQ(videos[1].text_title, "");
  Log::SetMuted(true);
  // Only an array at the top is read. An object gives an empty list, even with an array inside it,
  // and the complaint it logs is muted.
  EXPECT_TRUE(GameCenter::Util::Utils::FromJson<GameCenter::Video::VideoData>(R"({"data": []})").empty());
  Log::SetMuted(false);
}

// [One instance] ------------------------------------------------------------------------------
class Solo : public GameCenter::Util::Singleton<Solo> {
 public:
  std::string_view TypeName() const override { return "Solo"; }
};

TEST_F(UtilsTest, SecondSingletonLogsAndLeavesTheFirstInPlace) {
  LoadScene([] {});
  Solo& first = SceneObject::Create("First").AddComponent<Solo>();
  // Errors are counted even while the log is muted, so the count can be compared after the second
  // instance is added.
  const int errors = Log::ErrorCount();
  Log::SetMuted(true);
  Solo& second = SceneObject::Create("Second").AddComponent<Solo>();
  Log::SetMuted(false);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(Solo::Instance.get(), &first);
  // The object goes away during the next frame, hence the Step before looking. The second instance
  // must not clear the registration on its way out, since it never held it.
  Destroy(&second.gameObject());
  Step();
  EXPECT_EQ(Solo::Instance.get(), &first);  // the stray one leaves the live one registered
  Destroy(&first.gameObject());
  Step();
  // When the registered instance itself goes, the pointer is cleared, so a later one can take its
  // place.
  EXPECT_FALSE(Solo::Instance);
}

}  // namespace
}  // namespace ostrel::test
