// The desktop's keys in the stacking game, as a player presses them: Space drops the hanging
// floor, Escape pauses and the pause menu's Continue plays on.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

ProgramRun Play(const std::string& name, const std::string& script, const std::string& ads = "fill") {
  const std::string dir = MakeTempDir("ostrel-keys-" + name);
  std::ofstream(dir + "/run.txt") << "wait-until Canvas/PlayingPanel active true 30\nwait 1\n" << script;
  return RunOstrel({"--headless", "--skip-loading", "--seed", "1", "--data-dir", dir + "/data", "--ads", ads,
                    "--play-tower", "1", "--script", dir + "/run.txt"});
}

TEST(DesktopKeys, SpaceDropsTheHangingFloorOnTheFirstPress) {
  const ProgramRun run = Play("space", R"(expect jorvScene/FloorManager FloorManager._currentIndex 0
key space
wait 3
expect jorvScene/FloorManager FloorManager._currentIndex 1
)");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(DesktopKeys, SpaceDoesNothingWhileThePauseMenuIsOpen) {
  const ProgramRun run = Play("pause", R"(key escape
wait 1
expect Canvas/MenuPanel active true
key space
wait 3
expect jorvScene/FloorManager FloorManager._currentIndex 0
click Canvas/MenuPanel/Bg02/ContinueButton
wait 1
expect Canvas/MenuPanel active false
key space
wait 3
expect jorvScene/FloorManager FloorManager._currentIndex 1
)");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Escape while a dropped floor is still unresolved, or while the camera comes back after a
// revive, does nothing: the game goes on to its outcome without the pause menu, and the next
// press, once a floor hangs on the crane again, pauses.
TEST(DesktopKeys, EscapeWaitsUntilTheCraneHoldsAFloorAgain) {
  const struct {
    const char* name;
    const char* ads;
    std::string script;
  } cases[] = {
      {"roof", "fill", Repeat("drop 0\nwait 1.5\n", 4) + R"(drop 0
wait-until jorvScene/Crane JORVPlayerController._isClick true 5
drop 0
key escape
wait 3
expect Canvas/MenuPanel active false
expect Canvas/WinPanel active true
expect GameManager Z_GameManager._gameState Win
)"},
      {"landing", "fill", R"(drop 0
key escape
wait 0.3
expect Canvas/MenuPanel active false
wait-until jorvScene/Crane JORVPlayerController._isClick true 5
expect jorvScene/FloorManager FloorManager._currentIndex 1
key escape
wait 0.5
expect Canvas/MenuPanel active true
expect GameManager Z_GameManager._gameState Pause
)"},
      {"revive", "watched", R"(drop 0
wait 1.5
drop 0
wait 1.5
drop 0.6
wait-until Canvas/GameOverPanel active true 10
wait 2
click Canvas/GameOverPanel/Bg02/Revive/ReviveButton
wait-until Canvas/PlayingPanel active true 5
key escape
wait 0.2
expect Canvas/MenuPanel active false
key space
wait-until jorvScene/Crane JORVPlayerController._isClick true 5
expect GameManager Z_GameManager._gameState Playing
expect jorvScene/FloorManager FloorManager._currentIndex 2
key escape
wait 0.5
expect Canvas/MenuPanel active true
)"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Play(std::string("esc-") + c.name, c.script, c.ads);
    EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
  }
}

}  // namespace
}  // namespace ostrel::test
