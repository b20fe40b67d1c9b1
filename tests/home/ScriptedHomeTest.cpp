// The home screen as the player's program runs it, scripted: two launches over one data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// The two seconds after the tap on district 2 give a wrongly started flight time to show before
// the checks. On the way back, isClickButton is checked twice, at the click and half a second
// later, so a flag that drops before the return has ended fails the script.
constexpr const char* kFirstLaunch = R"(wait-until Canvas/StartPanel active true 30
frames 2
expect LoadData LoadData.GameCount 1
expect Canvas/HomeMarks/Finger active true
expect HomeDialogs/HomeDialogTip active true
wait 1
click HomeDialogs/HomeDialogTip/bg02/OK
# district 2 is locked: nothing flies, nothing opens
tap-object CityScene/Area02
wait 2
expect Canvas/BuildScreen active false
expect Canvas/StartPanel StartPanel.isClickButton false
tap-object CityScene/Area01
expect Canvas/StartPanel StartPanel.isClickButton true
wait-until Canvas/StartPanel StartPanel.isBack true 3
expect Canvas/BuildScreen active true
expect Canvas/StartPanel active false
wait 0.6
click Canvas/BuildScreen/StreetTop/BtnBackMain
expect Canvas/StartPanel StartPanel.isClickButton true
wait 0.5
expect Canvas/StartPanel StartPanel.isClickButton true
wait-until Canvas/StartPanel StartPanel.isClickButton false 3
expect Canvas/BuildScreen active false
)";

// The count of 2 holds only if the first launch saved its own count in the same data folder.
constexpr const char* kSecondLaunch = R"(wait-until Canvas/StartPanel active true 30
frames 2
expect LoadData LoadData.GameCount 2
expect Canvas/HomeMarks/Finger active false
expect HomeDialogs/HomeDialogTip active false
)";

TEST(ScriptedHome, FirstLaunchHintDistrictFlightAndBackThenASecondLaunchWithoutTheHint) {
  const std::string dir = MakeTempDir("ostrel-home-script");
  const struct {
    const char* name;
    const char* script;
  } launches[] = {{"first.txt", kFirstLaunch}, {"second.txt", kSecondLaunch}};
  for (const auto& launch : launches) {
    const std::string path = dir + "/" + launch.name;
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the program starts.
    std::ofstream(path) << launch.script;
    const ProgramRun run =
        RunOstrel({"--headless", "--skip-loading", "--data-dir", dir + "/data", "--script", path});
    // A failed first launch does not stop the loop, so the second still runs and reports its own
    // output.
    EXPECT_EQ(run.exitCode, 0) << launch.name << "\n" << run.output;
  }
}

}  // namespace
}  // namespace ostrel::test
