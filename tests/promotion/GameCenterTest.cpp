// The recommendation panel and its button bar against a loopback recommendation service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "content/MainScene.h"
#include "content/PromotionPart.h"
#include "content/UiKit.h"
#include "platform/App.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "promotion/GameCenterButton.h"
#include "promotion/GameCenterButtonBar.h"
#include "promotion/GameCenterManager.h"
#include "promotion/InAppGameCenter.h"
#include "promotion/PromotionWorld.h"
#include "sdk/promotion/PromotionLibrary.h"

namespace ostrel::test {
namespace {

using GameCenter::GameCenter::GameCenterManager;
using GameCenter::GameCenter::InAppGameCenter;
using GameCenter::GameCenter::InAppGameCenterListItem;
using GameCenter::GameCenterButton::GameCenterButton;

// The tests set the service address up to /v1/, so the panel has to add the rest. The middle part
// has the joined form that GameIdOf makes of a package name.
const std::string kListPath = "/v1/comOrbisOstrel/recommendation/list";

// Picture addresses of a reply, absolute as the service gives them.
std::string g_pictures;

// Game n; `picture` replaces both picture addresses when given ("" for none).
Json Game(int n, std::string package = {}, std::optional<std::string> picture = std::nullopt) {
  // Number, id and order are all n, so names such as "Game 3" tell the tests which record an entry
  // shows. Without a package given, game 3 gets org.example.game3.
  const std::string id = std::to_string(n);
  Json g = Json::MakeObject();
  g.Set("name", Json("Game " + id)).Set("package", Json(package.empty() ? "org.example.game" + id : package));
  g.Set("link", Json("https://store.example/game" + id)).Set("desc", Json("About game " + id));
  g.Set("icon", Json(picture ? *picture : g_pictures + "/icon.png"));
  g.Set("image", Json(picture ? *picture : g_pictures + "/image.png"));
  return Json::MakeObject().Set("_id", Json(id)).Set("order", Json(n)).Set("game", g);
}

// Wraps the list as the service does; an error code other than 0 marks the reply as failed, and
// the extra field must not disturb the reading.
std::string ReplyOf(Json data, int errorCode = 0) {
  return Json::MakeObject()
      .Set("traceId", Json("t"))
      .Set("error_code", Json(errorCode))
      .Set("data", std::move(data))
      .Set("extra", Json("ignored"))
      .Dump();
}

// With ownFirst, an entry with the app's own package comes before the counted ones: Reply(3, true)
// holds four entries, of which three may be shown.
std::string Reply(int count, bool ownFirst = false, int errorCode = 0) {
  Json data = Json::MakeArray();
  if (ownFirst) data.Push(Game(0, App::PackageName()));
  for (int i = 1; i <= count; ++i) data.Push(Game(i));
  return ReplyOf(std::move(data), errorCode);
}

// Builds the promotion part of the scene against the loopback server. The tests choose a reply
// with Serve, open the panel through its button as a player would, and look at the entries, the
// click log and the requests counted by the server.
class GameCenterTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    Settings::SetString(InAppGameCenter::GameCenterBaseUrlKey, BaseUrl() + "/v1/");
    // Game reads this when a reply is built, so it must be set before the first call of Reply.
    g_pictures = BaseUrl();
    Serve("/icon.png", PngBytes(8, 8));
    // Larger than the icon, so a texture's width tells which of the two was loaded.
    Serve("/image.png", PngBytes(40, 20));
    LoadScene([] {
      MainSceneContext ctx;
      ctx.canvas = &kit::MakeCanvas("Canvas");
      BuildPromotionPart(ctx);
      // Run after the part is built, so that a link can refer to objects made by it.
      for (auto& link : ctx.links) link(ctx);
    });
  }
  void TearDown() override {
    // The manager's panel outlives scenes; a fresh world per test.
    PromotionWorld::TearDown();
  }

  InAppGameCenter& Panel() {
    return *GameCenterManager::Instance->gameCenterCanvas()->GetComponent<InAppGameCenter>();
  }
  // Opens the panel with the button and waits for the reply to be handled: the status line is
  // hidden or shows an error.
  void Open() {
    Text& status = *Panel().StatusText;
    // Replaces the text of an earlier opening, so an old error cannot be taken for the new answer.
    status.SetText("waiting");
    GameCenterButton::Instance->OnGameCenterClick();
    ASSERT_TRUE(StepUntil([&] { return !status.gameObject().activeSelf() || status.text() != "waiting"; }));
  }
  void Close() {
    GameCenterManager::Instance->HindGameCenter();
    Step();
  }
  // Lists the visible entries as name and click name, such as "item1:gc_10011". Pooled entries
  // that are hidden are left out, so the result tells what is in use and not how many objects
  // exist.
  std::vector<std::string> ShownEntries() {
    std::vector<std::string> out;
    for (const auto& o : InAppGameCenter::RecommendList())
      if (o && o->activeSelf())
        out.push_back(o->name() + ":" + o->GetComponent<InAppGameCenterListItem>()->ClickName());
    return out;
  }
};

TEST_F(GameCenterTest, ReplyFillsTheFeaturedEntryAndTheList) {
  Serve(kListPath, Reply(3, /*ownFirst=*/true));
  Open();
  InAppGameCenter& panel = Panel();
  EXPECT_EQ(LastForm(kListPath), "clientId=test");
  EXPECT_FALSE(panel.StatusText->gameObject().activeSelf());
  EXPECT_TRUE(panel.GameCenterObject->activeSelf());
  // The app's own entry is gone: game 1 is featured.
  EXPECT_EQ(panel.HotRecommend->GameData().name, "Game 1");
  EXPECT_EQ(panel.HotRecommend->ClickName(), "gc_10003");
  EXPECT_EQ(panel.HotRecommend->Description->text(), "About game 1");
  // Of the three remaining games the first is featured, which leaves two for the list.
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"item1:gc_10011", "item2:gc_10012"}));
  // Every entry names its game and says what a tap does.
  for (const auto& o : InAppGameCenter::RecommendList()) {
    auto* item = o->GetComponent<InAppGameCenterListItem>();
    ASSERT_NE(item->Title.get(), nullptr);
    EXPECT_EQ(item->Title->text(), item->GameData().name);
    EXPECT_EQ(o->transform().Find("Get/Label")->gameObject().GetComponent<Text>()->text(), "Get");
  }
  EXPECT_EQ(panel.HotRecommend->Title->text(), "Game 1");
  // Opening the panel logs these two clicks before any entry is tapped.
  EXPECT_EQ(ClickNames(), (std::vector<std::string>{"gc_10001", "gc_10004"}));
  EXPECT_EQ(ClickEntries()[0],
            (std::vector<std::string>{"name_s:putString=gc_10001", "type_s:putString=GameCenter"}));
  // Pictures arrive afterwards: the featured one big, the entries with icons.
  ASSERT_TRUE(StepUntil([&] { return panel.HotRecommend->Icon->gameObject().activeSelf(); }));
  // A width of 40 shows that the featured entry took the large image and not the 8 pixel icon.
  EXPECT_EQ(panel.HotRecommend->Icon->texture->width(), 40);
}

TEST_F(GameCenterTest, PoolIsReusedAndRenamedOnLaterOpenings) {
  Serve(kListPath, Reply(5));
  Open();
  // Five games: one featured and four in the list.
  ASSERT_EQ(InAppGameCenter::RecommendList().size(), 4u);
  Close();
  EXPECT_TRUE(ShownEntries().empty());
  EXPECT_FALSE(Panel().GameCenterObject->activeSelf());

  Serve(kListPath, Reply(3));
  Open();
  // Three games need only two entries; the other two stay in the pool, hidden.
  EXPECT_EQ(InAppGameCenter::RecommendList().size(), 4u);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"item1:gc_10011", "item2:gc_10012"}));
  Close();

  Serve(kListPath, Reply(1));
  Open();
  // A single game goes to the featured place and leaves the list empty.
  EXPECT_TRUE(ShownEntries().empty());
  EXPECT_EQ(Panel().HotRecommend->GameData().name, "Game 1");
}

TEST_F(GameCenterTest, TappingAnEntryLogsItsNamesAndOpensItsLink) {
  Serve(kListPath, Reply(4));
  Open();
  // Index 1 is the second entry. Game 1 is featured, so index 0 shows game 2 and this one shows
  // game 3.
  InAppGameCenter::RecommendList()[1]->GetComponent<Button>()->Click();
  const auto clicks = ClickEntries();
  ASSERT_GE(clicks.size(), 2u);
  // The tap logs two clicks: first a general one with the game's title and package, then the
  // entry's own name.
  EXPECT_EQ(clicks[clicks.size() - 2],
            (std::vector<std::string>{"name_s:putString=gc_10002", "type_s:putString=GameCenter",
                                      "title_s:putString=Game 3",
                                      "target_pkg_name_s:putString=org.example.game3"}));
  EXPECT_EQ(clicks.back(),
            (std::vector<std::string>{"name_s:putString=gc_10012", "type_s:putString=GameCenter"}));
  EXPECT_EQ(App::LastOpenedURL(), "https://store.example/game3");

  Panel().HotRecommend->GetComponent<Button>()->Click();
  EXPECT_EQ(ClickNames().back(), "gc_10003");
}

TEST_F(GameCenterTest, FailedRequestsShowTheirStatus) {
  struct Case {
    int status;
    std::string body;
    const char* text;
  };
  // A failed request and a reply that cannot be used have different texts. An error code of 7 and
  // a body that is not JSON both count as the second kind, although the status is 200.
  for (const Case& c : {Case{500, "", "Network Error"}, Case{200, Reply(2, false, 7), "Some Error Occurred"},
                        Case{200, "<html>", "Some Error Occurred"}}) {
    Serve(kListPath, c.body, c.status);
    Log::SetMuted(true);
    Open();
    Log::SetMuted(false);
    EXPECT_TRUE(Panel().StatusText->gameObject().activeSelf()) << c.text;
    EXPECT_EQ(Panel().StatusText->text(), c.text);
    EXPECT_FALSE(Panel().GameCenterObject->activeSelf()) << c.text;
    // Closed so that the next case opens the panel from the same state.
    Close();
  }
}

TEST_F(GameCenterTest, EntryShowsOnlyItsOwnGamesPicture) {
  Serve(kListPath, Reply(3));
  Open();
  auto entry = [](size_t i) {
    return InAppGameCenter::RecommendList()[i]->GetComponent<InAppGameCenterListItem>();
  };
  // Wait until the entry really has a picture, or there would be no old one to get rid of below.
  ASSERT_TRUE(StepUntil([&] { return entry(0)->Icon->gameObject().activeSelf(); }));
  Close();

  // The same entries now show games whose pictures have no address, fail, or are no picture; a
  // second reply while the first one's pictures are still on their way must not get them either.
  Serve("/text.png", "not a picture");
  // Game 4 is featured and games 5 to 7 go to entries 0 to 2, so each way of having no picture is
  // met.
  Json data = Json::MakeArray();
  data.Push(Game(4, {}, g_pictures + "/missing.png"))
      .Push(Game(5, {}, ""))
      .Push(Game(6, {}, g_pictures + "/missing.png"))
      .Push(Game(7, {}, g_pictures + "/text.png"));
  Serve(kListPath, ReplyOf(data));
  Log::SetMuted(true);
  Open();
  Serve(kListPath, Reply(3));
  // Handed over directly, without a request, so that it can arrive while pictures of the first
  // reply are still being fetched.
  Panel().AnalysisJsonGameData(ReplyOf(data));
  StepUntil([&] { return Hits("/missing.png") >= 2 && Hits("/text.png") >= 1; });
  // Extra frames, so that a picture arriving late would have the chance to show up wrongly before
  // the checks.
  Step(30);
  Log::SetMuted(false);
  std::vector<InAppGameCenterListItem*> shown{Panel().HotRecommend.get(), entry(0), entry(1), entry(2)};
  for (InAppGameCenterListItem* item : shown) {
    SCOPED_TRACE(item->GameData().name);
    EXPECT_FALSE(item->Icon->gameObject().activeSelf());
    // The texture must be gone too, not just hidden, or it would come back when the icon is shown
    // again.
    EXPECT_EQ(item->Icon->texture, nullptr);
  }
}

TEST_F(GameCenterTest, NoServiceAddressSendsNothingAndSaysSoAtOnce) {
  // Removed after the scene was built, so the address has to be looked up when the button is
  // clicked.
  Settings::DeleteKey(InAppGameCenter::GameCenterBaseUrlKey);
  GameCenterButton::Instance->OnGameCenterClick();
  EXPECT_EQ(Http::ActiveCount(), 0);
  // Checked without stepping a frame: the message must be there when the click returns.
  EXPECT_TRUE(Panel().StatusText->gameObject().activeSelf());
  EXPECT_EQ(Panel().StatusText->text(), "Network Error");
  Step(10);
  EXPECT_EQ(Http::ActiveCount(), 0);
  EXPECT_FALSE(Panel().GameCenterObject->activeSelf());
}

TEST_F(GameCenterTest, LongListMakesEntriesAsItIsScrolled) {
  Serve(kListPath, Reply(300));
  Log::SetMuted(true);  // the dropped games are logged
  Open();
  Log::SetMuted(false);
  const size_t firstView = InAppGameCenter::RecommendList().size();
  EXPECT_GE(firstView, 3u);  // the view shows three entries and a part of the fourth
  EXPECT_LE(firstView, 5u);
  // The featured game is not an entry, hence the minus one. With 50 games and 4 entries made, 45
  // are still pending.
  EXPECT_EQ(Panel().PendingEntries(), InAppGameCenter::MaxGames - 1 - firstView);
  // Never more picture requests at once than the bound, whatever the list's length.
  int most = 0;
  // Sampled in each round of the wait, since the bound must hold throughout and not just at the
  // end.
  StepUntil([&] {
    most = std::max(most, Http::ActiveCount());
    return Hits("/icon.png") >= static_cast<int>(firstView);
  });
  EXPECT_LE(most, InAppGameCenterListItem::MaxPictureRequests);
  // Exactly as many icons as entries made so far: games still pending must not ask for theirs.
  EXPECT_EQ(Hits("/icon.png"), static_cast<int>(firstView));

  // Scrolled to the end again and again: entries follow, up to the showcase's length.
  StepUntil([&] {
    // Position 0 is the bottom. New entries lengthen the list and move its end, so this is set
    // again in each round.
    Panel().listView->SetVerticalNormalizedPosition(0);
    most = std::max(most, InAppGameCenterListItem::PictureRequests());
    return Panel().PendingEntries() == 0;
  });
  EXPECT_LE(most, InAppGameCenterListItem::MaxPictureRequests);
  ASSERT_EQ(InAppGameCenter::RecommendList().size(), InAppGameCenter::MaxGames - 1);
  const auto& last = *InAppGameCenter::RecommendList().back();
  // The featured game shifts the numbers by one: item 49 shows game 50.
  EXPECT_EQ(last.name(), "item49");
  EXPECT_EQ(last.GetComponent<InAppGameCenterListItem>()->GameData().name, "Game 50");
}

// A list far past the showcase's length, and one past what a reply may hold, against the same run
// with a short list: no frame may take much longer.
TEST_F(GameCenterTest, HugeListsNeverHoldUpAFrame) {
  using Seconds = std::chrono::duration<double>;
  // Opens the panel with the same marker text as Open, but steps the frames itself so that it can
  // time each one. Returns the longest frame in seconds.
  auto longestFrame = [&](const std::string& reply) {
    Serve(kListPath, reply);
    Text& status = *Panel().StatusText;
    status.SetText("waiting");
    GameCenterButton::Instance->OnGameCenterClick();
    auto handled = [&] { return !status.gameObject().activeSelf() || status.text() != "waiting"; };
    Seconds longest{0};
    // Until the reply is handled, then a second more for the entries and their pictures.
    for (int frame = 0, after = 0; frame < 1200 && after < 60; ++frame) {
      // Counts only once the reply is handled: 60 frames of 1/60 make the extra second. The limit
      // of 1200 frames ends the loop if no reply comes.
      if (handled()) ++after;
      const auto start = std::chrono::steady_clock::now();
      World::Get().Frame(1.0f / 60.0f);
      longest = std::max<Seconds>(longest, std::chrono::steady_clock::now() - start);
      // Gives the server time to answer; it lies outside the measured span and does not count
      // towards the frame.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(handled()) << "no reply in time";
    Close();
    return longest.count();
  };
  Log::SetMuted(true);  // the bodies and the dropped games are logged
  // Measured on the same machine just before, so the limit below follows the speed of the
  // computer.
  const double calm = longestFrame(Reply(8));
  struct Case {
    const char* name;
    int games;
    bool shown;
  } const cases[] = {{"many games", 3000, true}, {"larger than a reply may hold", 6000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reply = Reply(c.games);
    // Guards the premise of each case: the 3000 games must fit into the allowed reply size and the
    // 6000 must exceed it.
    ASSERT_EQ(reply.size() > InAppGameCenter::MaxReplyBytes, !c.shown) << reply.size();
    const double hostile = longestFrame(reply);
    // The floor of 0.05 s absorbs noise on fast machines: a calm 0.004 s would allow only 0.02 s
    // and so gives 0.05 s, while a calm 0.02 s gives 0.1 s.
    EXPECT_LT(hostile, std::max(0.05, 5 * calm)) << "a short list's longest frame: " << calm << " s";
    // The short list of 8 games needs 7 entries at most, and the huge ones must not make the pool
    // larger at once.
    EXPECT_LE(InAppGameCenter::RecommendList().size(), 7u);
    const Text& status = *Panel().StatusText;
    if (c.shown)
      EXPECT_FALSE(status.gameObject().activeSelf());
    else
      EXPECT_EQ(status.text(), "Network Error");
  }
  Log::SetMuted(false);
}

TEST_F(GameCenterTest, NativeScreenWhenTheButtonAsksForIt) {
  GameCenterButton::Instance->UseNativeGameCenter = true;
  GameCenterButton::Instance->OnGameCenterClick();
  Step(3);
  EXPECT_FALSE(GameCenterManager::Instance->gameCenterCanvas()->activeSelf());
  // The native screen replaces the panel, so the list must not be requested either.
  EXPECT_EQ(Hits(kListPath), 0);
  ASSERT_NE(sdk::PromotionLibrary::GameCenter(), nullptr);
  EXPECT_TRUE(sdk::PromotionLibrary::GameCenter()->IsShowing());
}

TEST_F(GameCenterTest, ButtonSlidesInThenShakesForItsTime) {
  auto* rect = GameCenterButton::Instance->GetComponent<RectTransform>();
  auto* shake = GameCenterButton::Instance->GetComponent<Animator>();
  EXPECT_GT(rect->anchoredPosition.x, 100);
  EXPECT_FALSE(shake->enabled());
  ASSERT_TRUE(StepUntil([&] { return shake->enabled(); }, 60));
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 10);  // exactly on the marker
  // Three seconds at 60 frames each, and two frames to spare.
  Step(3 * 60 + 2);
  EXPECT_FALSE(shake->enabled());
  // The identity rotation: the shake must not leave the button tilted.
  EXPECT_EQ(GameCenterButton::Instance->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

TEST(GameIdTest, PackagePartsJoinInCamelCaseWithoutSingleLetters) {
  // Dots and underscores both separate parts; the first keeps its small letter and the later ones
  // get a capital.
  EXPECT_EQ(InAppGameCenter::GameIdOf("ab.cd.my_game"), "abCdMyGame");
  // The parts x and y are single letters and drop out, leaving com, tower and stack.
  EXPECT_EQ(InAppGameCenter::GameIdOf("com.x.tower_y_stack"), "comTowerStack");
  // The empty part between two dots is skipped as well.
  EXPECT_EQ(InAppGameCenter::GameIdOf("com..orbis"), "comOrbis");
}

}  // namespace
}  // namespace ostrel::test
