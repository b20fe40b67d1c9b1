// The video player on the generated promotional clips and on broken input.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Video.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

using Clock = std::chrono::steady_clock;
// One simulated step is a thirtieth of a second, so a four-second clip spans about 120 steps.
constexpr float kDt = 1.0f / 30.0f;

// Two clocks are in play here: Step advances the player by simulated time, while the decoder works
// on its own thread in real time. The helpers therefore sleep after each step, since stepping
// alone could outrun decoding.
class VideoTest : public WorldFixture {
 protected:
  // Each call makes a new object with its own player, so tests that loop over several sources
  // carry no player state from one to the next.
  VideoPlayer& Player() { return SceneObject::Create("Card").AddComponent<VideoPlayer>(); }

  // Steps frames, giving the decoder thread a moment each, until `done` holds; false on timeout.
  template <class Pred>
  bool StepUntil(Pred done, double seconds = 10) {
    // The limit is wall time rather than a frame count, because how many steps decoding takes
    // varies with the machine.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline and before stepping, so one that already holds
    // returns true without advancing a frame.
    while (!done()) {
      if (Clock::now() > end) return false;
      Step(1, kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames with time for the decoder to stay ahead even on a busy machine.
  void StepFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step(1, kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  }
};

TEST_F(VideoTest, BuiltInClipsPrepareWithFramesOfTheirSize) {
  for (const char* name : {"Videos/promo_skyline.mp4", "Videos/promo_harbour.mp4"}) {
    SCOPED_TRACE(name);
    VideoPlayer& player = Player();
    int prepared = 0;
    player.AddPreparedHandler([&](VideoPlayer& p) {
      ++prepared;
      EXPECT_EQ(&p, &player);
    });
    player.SetClip(VideoClip::FromPackage(name));
    player.Prepare();
    // No step has run since Prepare, so this must hold however fast the decoder is.
    EXPECT_FALSE(player.isPrepared());  // asynchronous
    ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    // Extra frames would expose a repeated prepared notice, or playback starting without Play.
    StepFor(3);
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.width(), 480);
    EXPECT_EQ(player.height(), 270);
    EXPECT_NEAR(player.length(), 4.0, 0.05);
    // Four bytes per pixel: 480 * 270 * 4 = 518400.
    ASSERT_EQ(player.frame().size(), 480u * 270u * 4u);
    EXPECT_EQ(player.frameSerial(), 1u);  // the first frame shows once prepared
    // A drawn picture: opaque, with more than one colour.
    const auto& f = player.frame();
    EXPECT_EQ(f[3], 255);
    // Compares the first pixel with the last; a uniformly filled frame would make them equal.
    EXPECT_NE(std::vector<uint8_t>(f.begin(), f.begin() + 4), std::vector<uint8_t>(f.end() - 4, f.end()));
  }
}

TEST_F(VideoTest, PlaysForItsLengthWithAdvancingFramesIntoATexture) {
  VideoPlayer& player = Player();
  auto texture = std::make_shared<Texture>();
  player.SetTargetTexture(texture);
  player.SetUrl("file://" + Files::PackageAssetPath("Videos/promo_skyline.mp4"));
  int loopPoints = 0;
  player.AddLoopPointHandler([&](VideoPlayer&) { ++loopPoints; });
  // As the video card does: play from the prepared notice.
  player.AddPreparedHandler([](VideoPlayer& p) { p.Play(); });
  player.Prepare();
  ASSERT_TRUE(StepUntil([&] { return player.isPlaying(); }));

  int playingFrames = 0;
  uint64_t lastSerial = player.frameSerial();
  int advances = 0;
  // The cap is over three times the expected 120 steps, so a player that never stops fails the
  // checks below instead of hanging the test.
  while (player.isPlaying() && playingFrames < 400) {
    StepFor(1);
    ++playingFrames;
    // Counts steps that brought something new, adding one even if the serial jumped by more.
    if (player.frameSerial() != lastSerial) ++advances;
    lastSerial = player.frameSerial();
  }
  // 4.0 / kDt is about 120, so 118 to 122 steps pass.
  EXPECT_NEAR(playingFrames, 4.0 / kDt, 2);
  EXPECT_GT(advances, 100);  // about one new frame per step at 30 frames per second
  EXPECT_EQ(loopPoints, 1);
  EXPECT_FALSE(player.isPlaying());
  ASSERT_EQ(texture->width(), 480);
  ASSERT_EQ(texture->height(), 270);
  EXPECT_EQ(texture->pixels(), player.frame());
}

TEST_F(VideoTest, LoopingPlayerKeepsPlayingAcrossTheEnd) {
  VideoPlayer& player = Player();
  player.SetClip(VideoClip::FromPackage("Videos/promo_harbour.mp4"));
  player.SetLooping(true);
  int loopPoints = 0;
  uint64_t serialAtWrap = 0;
  player.AddLoopPointHandler([&](VideoPlayer& p) {
    ++loopPoints;
    serialAtWrap = p.frameSerial();
  });
  player.Play();  // prepares first
  ASSERT_TRUE(StepUntil([&] { return player.isPlaying(); }));
  // kDt as a float lies slightly above 1/30, so the cast truncates to 164 steps, about 5.47
  // seconds: past the first end at 4 and short of the second at 8.
  StepFor(static_cast<int>(5.5 / kDt));
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(loopPoints, 1);
  // Time restarts at the wrap: about 5.47 - 4 = 1.47, within the tolerance.
  EXPECT_NEAR(player.time(), 1.5, 0.1);
  // Frames went on after the wrap; how many depends on how fast the decoder thread runs.
  const uint64_t serial = player.frameSerial();
  // The serial must keep counting across the wrap, unlike the time.
  EXPECT_GT(serial, serialAtWrap);
  StepFor(10);
  EXPECT_GT(player.frameSerial(), serial);

  // Stop releases the decoder; playing again prepares afresh from the start.
  player.Stop();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  ASSERT_TRUE(StepUntil([&] { return player.isPlaying(); }));
  // Playback stood near 1.8 seconds before Stop, so resuming from there would fail this bound.
  EXPECT_LT(player.time(), 0.2);
}

TEST_F(VideoTest, BrokenSourcesFailPreparationWithALogLine) {
  const std::string dir = dataDir();
  const std::string clip = Files::PackageAssetPath("Videos/promo_skyline.mp4");
  const auto bytes = Files::ReadBytes(clip);
  ASSERT_TRUE(bytes);
  const std::string truncated = dir + "/truncated.mp4";
  // Keeps only the leading third of the bytes, so the file starts like a real clip but ends early.
  ASSERT_TRUE(Files::WriteAtomic(truncated, std::string(bytes->begin(), bytes->begin() + bytes->size() / 3)));
  const std::string text = dir + "/text.mp4";
  ASSERT_TRUE(Files::WriteAtomic(text, "this is not a video"));

  for (const std::string& path : {truncated, text, dir + "/missing.mp4", std::string()}) {
    SCOPED_TRACE(path);
    VideoPlayer& player = Player();
    std::string error;
    int prepared = 0;
    player.AddErrorHandler([&](VideoPlayer&, const std::string& e) { error = e; });
    player.AddPreparedHandler([&](VideoPlayer&) { ++prepared; });
    player.SetUrl(path);
    Log::SetMuted(true);
    // Taken before Play so that the failure adds exactly one to it; errors must still be counted
    // while the log is muted.
    const int logged = Log::ErrorCount();
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
    EXPECT_EQ(Log::ErrorCount(), logged + 1);
    Log::SetMuted(false);
    // Gives a late prepared notice or a delayed start the chance to show up after the error.
    StepFor(3);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.frame().empty());
  }
}

TEST_F(VideoTest, DeactivatingTheCardStopsThePlayer) {
  VideoPlayer& player = Player();
  player.SetClip(VideoClip::FromPackage("Videos/promo_skyline.mp4"));
  player.Play();
  ASSERT_TRUE(StepUntil([&] { return player.isPlaying(); }));
  player.gameObject().SetActive(false);
  // Checked without a step in between, so deactivation must stop the player and drop its
  // preparation at once.
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(player.isPrepared());
}

}  // namespace
}  // namespace ostrel::test
