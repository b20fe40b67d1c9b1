// The revive offer of a failed stacking game, run as the program with the desktop ad library in
// each mode: a watched video revives once, a video closed early or no video at all ends on the
// result screen, and each road records its own events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Builds two good floors, then drops the third far off the tower: a miss ends the game.
const std::string kFail = R"(
wait-until Canvas/PlayingPanel active true 10
wait 1
drop 0
wait 1.5
drop 0
wait 1.5
drop 0.6
)";

class ReviveRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ostrel-revive"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ProgramRun Run(const std::string& mode, const std::string& script) {
    const std::string path = dir_ + "/run.txt";
    std::ofstream(path) << script;
    // Verbose: the event lines counted below are info lines.
    return RunOstrel({"--headless", "--seed", "1", "--data-dir", dir_ + "/data", "--ads", mode,
                      "--play-tower", "1", "--script", path, "--verbose"});
  }
  // How often an event was recorded: the event catalogue logs one line per event.
  static int Count(const ProgramRun& run, const std::string& event) {
    std::istringstream lines(run.output);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find("name:" + event) != std::string::npos) ++n;
    return n;
  }

  std::string dir_;
};

TEST_F(ReviveRunTest, AWatchedVideoRevivesOnceAndTheSecondMissEndsOnTheResultScreen) {
  auto run = Run("watched", kFail + R"(
wait-until Canvas/GameOverPanel active true 10
expect Canvas/WinPanel active false
expect jorvScene/Crane JORVPlayerController.HP 0
wait 2
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
wait-until Canvas/GameOverPanel active false 5
wait-until Canvas/PlayingPanel active true 5
expect Canvas/GameOverPanel GameOverPanel.showCount 1
wait-until jorvScene/Crane JORVPlayerController.HP 1 5
wait 2
drop 0.6
wait-until Canvas/WinPanel active true 10
expect Canvas/GameOverPanel active false
)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run, "6001 Build Revive Show"), 1);
  EXPECT_EQ(Count(run, "6003 Build Revive Click"), 1);
  EXPECT_EQ(Count(run, "6004 Build Revive video finish"), 1);
  EXPECT_EQ(Count(run, "6005 Build Revive video No finish"), 0);
}

TEST_F(ReviveRunTest, AVideoClosedEarlyEndsOnTheResultScreen) {
  auto run = Run("closed-early", kFail + R"(
wait-until Canvas/GameOverPanel active true 10
wait 2
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
wait-until Canvas/WinPanel active true 5
expect Canvas/GameOverPanel active false
expect Canvas/PlayingPanel active false
)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run, "6001 Build Revive Show"), 1);
  EXPECT_EQ(Count(run, "6003 Build Revive Click"), 1);
  EXPECT_EQ(Count(run, "6005 Build Revive video No finish"), 1);
  EXPECT_EQ(Count(run, "6004 Build Revive video finish"), 0);
}

TEST_F(ReviveRunTest, WithoutAVideoTheResultScreenComesWithoutTheOffer) {
  auto run = Run("nofill", kFail + R"(
wait-until Canvas/WinPanel active true 10
expect Canvas/GameOverPanel active false
frames 120
expect Canvas/GameOverPanel active false
)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run, "6001 Build Revive Show"), 0);
  EXPECT_EQ(Count(run, "6003 Build Revive Click"), 0);
  EXPECT_EQ(Count(run, "1021 Game Complete"), 1);
}

}  // namespace
}  // namespace ostrel::test

namespace ostrel::test {
namespace {

TEST_F(ReviveRunTest, ASecondTapWhileTheVideoIsOnItsWayDoesNothing) {
  // fill: the video runs its countdown, so the button can be pressed again while it plays.
  auto run = Run("fill", kFail + R"(
wait-until Canvas/GameOverPanel active true 10
wait 2
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
wait-until Canvas/PlayingPanel active true 30
wait-until jorvScene/Crane JORVPlayerController.HP 1 5
expect Canvas/GameOverPanel GameOverPanel.showCount 1
)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run, "6003 Build Revive Click"), 1);
  EXPECT_EQ(Count(run, "6004 Build Revive video finish"), 1);
  EXPECT_EQ(run.output.find("showAd() with no"), std::string::npos) << "a second ad request";
}

TEST_F(ReviveRunTest, AVideoThatAnswersAfterThePlayerLeftRevivesNothing) {
  // fill: the video runs its countdown, so "No, thanks" can be pressed while it plays.
  auto run = Run("fill", kFail + R"(
wait-until Canvas/GameOverPanel active true 10
wait 2
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
click Canvas/GameOverPanel/ContinueButton
wait 8
expect Canvas/GameOverPanel active false
)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run, "6002 Build Revive No Click"), 1);
  EXPECT_EQ(Count(run, "6004 Build Revive video finish"), 0);
  EXPECT_NE(run.output.find("answered after the game-over screen was left"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::test
