// The desktop's keys in the stacking game, as a player presses them: Space drops the hanging
// floor, Escape pauses and the pause menu's Continue plays on.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

ProgramRun Play(const std::string& name, const std::string& script) {
  const std::string dir = MakeTempDir("ostrel-keys-" + name);
  std::ofstream(dir + "/run.txt") << "wait-until Canvas/PlayingPanel active true 30\nwait 1\n" << script;
  return RunOstrel({"--headless", "--skip-loading", "--seed", "1", "--data-dir", dir + "/data",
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

}  // namespace
}  // namespace ostrel::test
