// The home screen's video card over the desktop card service and a loopback video server: which
// video each Play starts, the click names, the folder of downloaded videos and its checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/MainScene.h"
#include "content/PromotionPart.h"
#include "content/UiKit.h"
#include "engine/java/ClassDef.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Hash.h"
#include "platform/Settings.h"
#include "promotion/PlayerController.h"
#include "promotion/PromotionWorld.h"
#include "promotion/VideoManager.h"

namespace ostrel::test {
namespace {

using GameCenter::Video::PlayerController;
using GameCenter::Video::VideoManager;

// Runs the home screen's video card against a local server that offers two videos packaged with
// the game. The fixture reads and serves both clips, sorts them by MD5 and builds the scene. A
// test then writes the service's rules, may put files into the video folder, and calls the card or
// the video manager directly. Results are read back from the logged clicks, the folder, the
// server's hit counts and the card's own objects. Work that ends in a later frame, such as a
// transfer or a hash, is awaited with StepUntil.
struct Clip {
  std::string path, bytes, md5, title, package;
};

class VideoCardTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    for (const char* name : {"promo_skyline", "promo_harbour"}) {
      auto bytes = Files::ReadBytes(Files::PackageAssetPath(std::string("Videos/") + name + ".mp4"));
      // A fatal failure here makes gtest skip the test body, so a test that runs can count on both
      // clips.
      ASSERT_TRUE(bytes) << name;
      Clip clip{std::string("/videos/") + name + ".mp4", std::string(bytes->begin(), bytes->end())};
      clip.md5 = Md5(clip.bytes);
      clip.title = std::string("Title ") + name;
      // Skips the six characters of "promo_": "promo_skyline" gives "org.example.skyline".
      clip.package = std::string("org.example.") + (name + 6);
      Serve(clip.path, clip.bytes);
      clips_.push_back(std::move(clip));
    }
    // A, the first in the folder, is the clip whose MD5 sorts first.
    std::sort(clips_.begin(), clips_.end(), [](const Clip& a, const Clip& b) { return a.md5 < b.md5; });
    LoadScene([] {
      MainSceneContext ctx;
      ctx.canvas = &kit::MakeCanvas("Canvas");
      BuildPromotionPart(ctx);
      // The links run last because building the part is what fills the list.
      for (auto& link : ctx.links) link(ctx);
    });
  }

  // Builds the card service's rules. An interval of 0 lets every Play start a video, and an enable
  // of 0 switches the service off. The url holds just the server path, such as
  // "/videos/promo_skyline.mp4".
  Json Rules(int interval, const std::vector<Clip>& listed, int enable = 1) {
    Json videos = Json::MakeArray();
    for (const Clip& c : listed) {
      Json v = Json::MakeObject();
      v.Set("url", Json(c.path))
          .Set("md5", Json(c.md5))
          .Set("link", Json("https://store.example/" + c.package));
      v.Set("title", Json(c.title)).Set("packageName", Json(c.package));
      videos.Push(v);
    }
    Json card = Json::MakeObject();
    card.Set("enable", Json(enable)).Set("playerIntervalTimes", Json(interval)).Set("videos", videos);
    return Json::MakeObject().Set("sqcard", card);
  }
  std::string VideoFile(const Clip& c) const { return Files::DataPath("Videos") + "/" + c.md5 + ".mp4"; }
  // Leaves the clip as a finished download would: named by its true MD5, so it passes the check.
  // The hash comes after the write, since it has to cover the final bytes.
  void PlaceVideo(const Clip& c) {
    Files::MakeDirs(Files::DataPath("Videos"));
    WriteFile(VideoFile(c), c.bytes);
    FileMd5::Now(VideoFile(c));  // seen before, so a play needs not wait for its hash
  }
  PlayerController& Card() { return *PlayerController::Instance; }
  // The title sent with each "gc_20001".
  std::vector<std::string> StartedTitles() const {
    std::vector<std::string> out;
    // Entry 0 of a click is its name and entry 2 its title. The cut is at the first '=', so
    // "title_s:putString=Harbour Town" yields "Harbour Town", and a title with its own '=' stays
    // whole.
    for (const auto& entries : ClickEntries())
      if (entries[0] == "name_s:putString=gc_20001")
        out.push_back(entries[2].substr(entries[2].find('=') + 1));
    return out;
  }

  // Sorted by MD5, so index 0 is also first by file name. Which of the two videos that is depends
  // on their bytes; tests should take titles and packages from the clip instead of assuming them.
  std::vector<Clip> clips_;
};

TEST_F(VideoCardTest, IntervalSkipsThatManyPlayCallsAfterEachStart) {
  WriteRules(Rules(2, clips_));
  PlaceVideo(clips_[0]);
  PlaceVideo(clips_[1]);
  // With an interval of 2, calls 2, 3, 5 and 6 are swallowed. Seven calls are the fewest that show
  // the rotation coming back to the first clip.
  for (int call = 0; call < 7; ++call) Card().Play();
  // Starts at calls 1, 4 and 7.
  EXPECT_EQ(StartedTitles(), (std::vector<std::string>{clips_[0].title, clips_[1].title, clips_[0].title}));
}

TEST_F(VideoCardTest, DownloadedVideosRotateInFolderOrder) {
  WriteRules(Rules(0, clips_));
  // Placed in reverse, so an order by creation time would start with the other clip and fail.
  PlaceVideo(clips_[1]);
  PlaceVideo(clips_[0]);
  for (int call = 0; call < 3; ++call) Card().Play();
  EXPECT_EQ(StartedTitles(), (std::vector<std::string>{clips_[0].title, clips_[1].title, clips_[0].title}));
  // Each start logs a pair at once; no frame has to pass because the hashes are already known.
  EXPECT_EQ(ClickNames(), (std::vector<std::string>{"gc_20001", "gc_20002", "gc_20001", "gc_20002",
                                                    "gc_20001", "gc_20002"}));
  // The card shows the video once the player has it ready.
  ASSERT_TRUE(StepUntil([&] { return Card().VideoContent->activeSelf(); }));
  EXPECT_EQ(Hits(clips_[0].path), 0);  // present files are not fetched again
}

TEST_F(VideoCardTest, BuiltInVideosOfInstalledGamesAreLeftOut) {
  // Of the built-in videos this leaves just Harbour Town, so the second Play has to repeat it.
  Settings::SetString("android.installed_packages", "com.orbis.skylinestack");
  WriteRules(Rules(0, {}));
  Card().Play();
  Card().Play();
  EXPECT_EQ(StartedTitles(), (std::vector<std::string>{"Harbour Town", "Harbour Town"}));
  // A built-in video logs gc_20003 where a downloaded one logs gc_20002.
  EXPECT_EQ(ClickNames()[1], "gc_20003");

  Card().GetComponent<Button>()->Click();
  EXPECT_EQ(ClickEntries().back(),
            (std::vector<std::string>{"name_s:putString=gc_20006", "type_s:putString=SqCard",
                                      "title_s:putString=Harbour Town",
                                      "target_pkg_name_s:putString=com.orbis.harbourtown"}));
  // One tap logs two clicks, gc_20004 and then gc_20006, so the earlier one is second from the
  // end.
  EXPECT_EQ(ClickNames()[ClickNames().size() - 2], "gc_20004");
  // No app takes market:// links on desktop: the store's web page opens instead.
  EXPECT_EQ(App::LastOpenedURL(), "https://play.google.com/store/apps/details?id=com.orbis.harbourtown");
  const auto record = LogLines("RecordClickTime");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0]["args"][1]["value"].AsInt(), 1);
}

TEST_F(VideoCardTest, MissingVideosAreFetchedAndPlayableFromTheNextPlay) {
  WriteRules(Rules(0, {clips_[0]}));
  // Play does not wait for the transfer: it asks for the missing clip and starts a built-in video
  // in the same call.
  Card().Play();
  EXPECT_EQ(StartedTitles(), (std::vector<std::string>{"Skyline Stack"}));  // built in meanwhile
  ASSERT_TRUE(StepUntil([&] { return VideoManager::FindVideoPath(clips_[0].md5) != nullptr; }));
  EXPECT_EQ(Md5(*Files::ReadText(VideoFile(clips_[0]))), clips_[0].md5);
  Card().Play();  // waits for the new file's hash
  ASSERT_TRUE(StepUntil([&] { return StartedTitles().size() == 2; }));
  EXPECT_EQ(StartedTitles().back(), clips_[0].title);
}

TEST_F(VideoCardTest, FileFailingItsCheckIsDroppedAndFetchedAgain) {
  WriteRules(Rules(0, {clips_[0]}));
  Files::MakeDirs(Files::DataPath("Videos"));
  WriteFile(VideoFile(clips_[0]), "truncated");
  // With the hash known beforehand, Play finds the mismatch within the call, and the checks below
  // need no frames.
  FileMd5::Now(VideoFile(clips_[0]));
  Card().Play();
  // A rejected file is not replaced by a built-in video in the same call, unlike a missing one:
  // nothing starts and the button stays off.
  EXPECT_TRUE(StartedTitles().empty());
  EXPECT_FALSE(Card().VideoContent->activeSelf());
  EXPECT_FALSE(Card().GetComponent<Button>()->interactable);
  ASSERT_TRUE(StepUntil([&] { return VideoManager::FindVideoPath(clips_[0].md5) != nullptr; }));
  // Shows that the path found above belongs to a fresh download and not to the bad file, and that
  // one request was enough.
  EXPECT_EQ(Hits(clips_[0].path), 1);
  Card().Play();
  ASSERT_TRUE(StepUntil([&] { return !StartedTitles().empty(); }));
  EXPECT_EQ(StartedTitles(), std::vector<std::string>{clips_[0].title});
}

TEST_F(VideoCardTest, FolderKeepsOnlyListedVideos) {
  WriteRules(Rules(0, {clips_[0]}));
  PlaceVideo(clips_[0]);
  PlaceVideo(clips_[1]);
  WriteFile(Files::DataPath("Videos") + "/notes.txt", "kept: not a video");
  // The clean-up happens inside this call, so the folder can be checked right after it.
  VideoManager::GetVideo();
  EXPECT_TRUE(Files::Exists(VideoFile(clips_[0])));
  EXPECT_FALSE(Files::Exists(VideoFile(clips_[1])));
  EXPECT_TRUE(Files::Exists(Files::DataPath("Videos") + "/notes.txt"));
}

TEST_F(VideoCardTest, LeftoverPartialDownloadsGoWhileARunningOneStays) {
  WriteRules(Rules(0, {clips_[1]}));
  Files::MakeDirs(Files::DataPath("Videos"));
  // A partial file carries the finished name plus a suffix, so it does not end in ".mp4" and needs
  // a clean-up rule of its own.
  const std::string stale = Files::DataPath("Videos") + "/" + clips_[0].md5 + ".mp4.4242-1.part";
  WriteFile(stale, "half a video");
  VideoManager::GetVideo();  // starts the download of the listed clip
  EXPECT_FALSE(Files::Exists(stale));
  VideoManager::GetVideo();  // again while that transfer runs: its own partial file stays
  ASSERT_TRUE(StepUntil([&] { return VideoManager::FindVideoPath(clips_[1].md5) != nullptr; }));
  EXPECT_EQ(Md5(*Files::ReadText(VideoFile(clips_[1]))), clips_[1].md5);
  // The exact listing also proves that the finished transfer leaves no partial file behind.
  EXPECT_EQ(Files::ListDir(Files::DataPath("Videos")), std::vector<std::string>{clips_[1].md5 + ".mp4"});
}

// A card service whose list reply the test writes.
class RawListVideoCardTest : public VideoCardTest {
 protected:
  void SetUp() override {
    VideoCardTest::SetUp();
    using java::Args, java::Value;
    // The stub ignores the listener, so no notice arrives by itself and each refresh comes from a
    // GetVideo call in the test. The list lambda reads reply_ when called, so a test can change
    // the answer between calls.
    java::ClassBuilder("org.tarnhold.recommend.cloudv5.SqcardCloudV5")
        .Static("init", "(Landroid/app/Activity;)V", [](Args) { return Value(); })
        .Static("setSqcardCloudInterListener", "(Lorg/tarnhold/recommend/inter/SqcardCloudInter;)V",
                [](Args) { return Value(); })
        .Static("getPlayerIntervalTimes", "()I", [](Args) { return Value(0); })
        .Static("getSqcardEnable", "()I", [](Args) { return Value(1); })
        .Static("getSqcardInfo",
                "(Landroid/app/Activity;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                [this](Args) { return Value(reply_); })
        .Register();
  }
  // A list of one video in the service's raw form, where the full address and the MD5 share one
  // field, joined by "&".
  std::string Listing(const Clip& c) const {
    Json v = Json::MakeObject();
    v.Set("video_url", Json(BaseUrl() + c.path + "&" + c.md5)).Set("text_title", Json(c.title));
    return Json::MakeArray().Push(v).Dump();
  }
  std::string reply_;
};

TEST_F(RawListVideoCardTest, OnlyAWellFormedListDecidesWhichVideosAreKept) {
  PlaceVideo(clips_[0]);
  reply_ = Listing(clips_[0]);
  VideoManager::GetVideo();
  // The good list has to be taken in first; otherwise the loop below would have no known video to
  // keep.
  ASSERT_NE(VideoManager::FindVideoPath(clips_[0].md5), nullptr);
  Log::SetMuted(true);
  // A list cut off in mid-value, valid JSON that is an object or a number instead of an array, and
  // a web page.
  for (const char* garbled : {"[{\"video_url\": ", "{\"video_url\": \"x\"}", "42", "<html>"}) {
    SCOPED_TRACE(garbled);
    reply_ = garbled;
    VideoManager::GetVideo();
    EXPECT_TRUE(Files::Exists(VideoFile(clips_[0])));
    EXPECT_NE(VideoManager::FindVideoPath(clips_[0].md5), nullptr);
    // The title must survive too: a bad reply may not clear what the last good one set.
    EXPECT_EQ(VideoManager::titles[clips_[0].md5], clips_[0].title);
  }
  Log::SetMuted(false);
  reply_ = "[]";  // a list without it: now it goes
  VideoManager::GetVideo();
  EXPECT_FALSE(Files::Exists(VideoFile(clips_[0])));
  EXPECT_EQ(VideoManager::FindVideoPath(clips_[0].md5), nullptr);
}

TEST_F(VideoCardTest, KeysThatAreNotPlainMd5NeverBecomeFileNames) {
  Json rules = Rules(0, {clips_[0]});
  // A copy of the valid entry, so the key is the one thing wrong with each added video.
  Json bad = rules["sqcard"]["videos"][0];
  // Among these are a path that climbs out of the folder, 32 digits in upper case, and a key of 16
  // digits instead of 32.
  for (const char* key : {"../../escape", "ABCDEF0123456789ABCDEF0123456789", "0123456789abcdef", ""}) {
    bad.Set("md5", Json(key));
    rules.Find("sqcard")->Find("videos")->Push(bad);
  }
  WriteRules(rules);
  Log::SetMuted(true);
  VideoManager::GetVideo();
  Log::SetMuted(false);
  ASSERT_TRUE(StepUntil([&] { return VideoManager::FindVideoPath(clips_[0].md5) != nullptr; }));
  EXPECT_EQ(Files::ListDir(Files::DataPath("Videos")), std::vector<std::string>{clips_[0].md5 + ".mp4"});
  // The bad entries are dropped from the link table as well, not just kept off the disk.
  EXPECT_EQ(VideoManager::videoLinks.size(), 1u);
  EXPECT_FALSE(Files::Exists(Files::DataPath("escape.mp4")));
}

TEST_F(VideoCardTest, ServiceNoticeRefreshesOnTheMainThread) {
  // Starts with an empty list, so the download awaited below can come only from the second set of
  // rules.
  WriteRules(Rules(0, {}));
  ASSERT_TRUE(VideoManager::GetEnable());  // connects and sets the listener
  WriteRules(Rules(0, {clips_[1]}));       // the library tells the listener from its worker
  ASSERT_TRUE(StepUntil([&] { return VideoManager::FindVideoPath(clips_[1].md5) != nullptr; }));
  EXPECT_EQ(Hits(clips_[1].path), 1);
}

TEST_F(VideoCardTest, DisabledCardServiceLeavesTheCardAlone) {
  WriteRules(Rules(0, clips_, 0));
  // A video is ready to play, so the silence below is due to the switch and not to a missing file.
  PlaceVideo(clips_[0]);
  Card().Play();
  Step(5);
  EXPECT_TRUE(ClickNames().empty());
  EXPECT_FALSE(Card().VideoContent->activeSelf());
}

TEST_F(VideoCardTest, FrameDesignChangesEveryTwoStartsAndStopHidesTheVideo) {
  WriteRules(Rules(0, {}));
  std::vector<std::string> designs;
  // The frame is read after each Play, so four names also mean that exactly one design was active
  // each time.
  for (int call = 0; call < 4; ++call) {
    Card().Play();
    for (const auto& frame : Card().UiFrames)
      if (frame->activeSelf()) designs.push_back(frame->name());
  }
  EXPECT_EQ(designs, (std::vector<std::string>{"UiFrame0", "UiFrame0", "UiFrame1", "UiFrame1"}));
  ASSERT_TRUE(StepUntil([&] { return Card().VideoContent->activeSelf(); }));
  Card().StopPlay();
  EXPECT_FALSE(Card().VideoContent->activeSelf());
  EXPECT_FALSE(Card().GetComponent<VideoPlayer>()->isPlaying());
}

TEST_F(VideoCardTest, CardIsUnseenAndLetsTapsThroughUntilAVideoIsPrepared) {
  const CanvasGroup* group = Card().GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  const CanvasGroup& card = *group;
  auto shown = [&] { return card.alpha == 1 && card.blocksRaycasts; };
  // Not simply the opposite of shown: a card with alpha 0 that still blocks taps is neither, and
  // fails both checks.
  auto hidden = [&] { return card.alpha == 0 && !card.blocksRaycasts; };
  EXPECT_TRUE(hidden());
  WriteRules(Rules(0, clips_, 0));  // no card service: nothing to show
  Card().Play();
  Step(5);
  EXPECT_TRUE(hidden());

  // Clears the manager's static state from the disabled half before the second half writes its
  // rules.
  VideoManager::Reset();
  WriteRules(Rules(0, {}));
  Card().Play();
  EXPECT_TRUE(hidden());  // started, not yet prepared
  // The first clip of a run also opens the video libraries: more frames on a busy machine.
  ASSERT_TRUE(StepUntil(shown, 6000));
  Card().StopPlay();
  EXPECT_TRUE(hidden());
}

}  // namespace
}  // namespace ostrel::test
