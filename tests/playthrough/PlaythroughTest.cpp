// Whole playthroughs of the built program: the bot from a first launch, a kill in the middle of
// one, and sessions recorded and replayed (headless and in a window under Xvfb).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "platform/Files.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

// Runs the built program as a child process and judges it by its exit code, the lines it prints
// and the files it leaves. The fixture gives each test its own temporary directory, and Headless
// points a run at a named data directory inside it, so runs with different names stay apart while
// a repeated name goes on from the saved state. Small helpers pull numbers, game lines and tower
// cells out of the results. Most tests let RunOstrel wait for the end, but the kill test spawns
// the program itself because it needs the process id while the program runs, and passes it
// environ.
extern char** environ;

namespace ostrel::test {
namespace {

// A file that cannot be read gives empty text, which lets Towers poll a map that is not written
// yet. Two absent files therefore compare equal, so the replay test also asserts that the dump and
// the analytics log are not empty.
std::string Read(const std::string& path) {
  return Files::ReadText(path).value_or("");
}

// The towers of the city map file as (district, cell) pairs.
std::set<std::pair<int, int>> Towers(const std::string& dataDir) {
  // The set merges placements that share a cell, so its size can be below the number of towers
  // placed.
  std::set<std::pair<int, int>> towers;
  const std::string text = Read(dataDir + "/BuildMapDataJson.txt");
  // Searches the text instead of parsing it, so incomplete JSON still yields the entries it holds.
  // The two keys must stand side by side without spaces: "streetId":1,"areaId":4 gives {1, 4}.
  static const std::regex entry("\"streetId\":(\\d+),\"areaId\":(\\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
    towers.insert({std::stoi((*it)[1]), std::stoi((*it)[2])});
  return towers;
}

// A log of the desktop libraries without its wall-clock stamps, which no replay can repeat.
std::string WithoutClock(const std::string& log) {
  // The comma is part of the match, so {"time":17,"a":1} becomes {"a":1} and stays comparable.
  static const std::regex stamp("\"time\":\\d+,");
  return std::regex_replace(log, stamp, "");
}

// Returns the first whole number that follows the label and one space, or -1 when there is none,
// which fails the checks made on it. The label goes into the pattern as it is, so regex characters
// in it would count as such.
int Number(const std::string& output, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(output, m, std::regex(label + " (\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// Keeps the per-game lines and the summary in printed order. Searching backwards from position 0
// can match only at the start of a line, so this is a prefix test.
std::vector<std::string> GameLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("game ", 0) == 0 || line.rfind("games ", 0) == 0) lines.push_back(line);
  return lines;
}

class PlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ostrel-playthrough"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Takes the name of a data directory, not a path; the extra arguments follow the common ones.
  std::vector<std::string> Headless(const std::string& data, std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--headless", "--data-dir", Path(data)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string dir_;
};

TEST_F(PlaythroughTest, TheBotPlaysFromAFirstLaunchOnThroughTheCityAndItsMissions) {
  auto run =
      RunOstrel(Headless("data", {"--autoplay", "--bot-skill", "0.8", "--seed", "1", "--towers", "10"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Number(run.output, "towers placed"), 10) << run.output;
  EXPECT_GE(Number(run.output, "missions finished"), 2) << run.output;
  // A substring test, so a longer list that begins with types 1 and 2 passes too.
  EXPECT_NE(run.output.find("tower types 1 2"), std::string::npos) << run.output;
  EXPECT_GT(Number(run.output, "population"), 200) << run.output;
  EXPECT_GT(Number(run.output, "frames"), 0) << run.output;
  EXPECT_NE(run.output.find("game seconds"), std::string::npos) << run.output;
  // Every placement reached the city map file, spread over the district's cells.
  EXPECT_GE(Towers(Path("data")).size(), 8u);
  // Compares just the first two lines, so whatever follows them in the file is free to vary.
  EXPECT_EQ(Read(Path("data/MissionFinishCfg.txt")).substr(0, 4), "1\n1\n");
}

TEST_F(PlaythroughTest, TheDumpListsTheFieldsOfEveryComponentOfTheWholeGame) {
  const std::string script = Path("drops.txt");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program starts. The wait comes first so that the drops do not run before the
  // playing panel is active.
  std::ofstream(script) << "wait-until Canvas/PlayingPanel active true 20\ndrop 0\ndrop 0.1\nframes 30\n";
  auto run = RunOstrel(
      Headless("data", {"--play-tower", "2", "--seed", "4", "--script", script, "--dump", Path("d.json")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = Json::Parse(Read(Path("d.json")));
  ASSERT_TRUE(dump);
  // Plain UI elements show their state under "ui"; a canvas, and the dispatcher with its queue
  // shared by the whole process, have nothing of their own to show.
  const std::set<std::string> uiOnly = {"Image", "RawImage", "Text", "Slider"};
  const std::set<std::string> nothingToShow = {"Canvas", "Loom"};
  std::set<std::string> types;
  // Points into the parsed dump, which has to outlive it; stays null when no object carries a
  // FloorManager.
  const Json* stack = nullptr;
  for (const Json& o : (*dump)["objects"].elements()) {
    for (const auto& [type, fields] : o["components"].members()) {
      // Recorded before the skip below, so types with nothing to show still count as present.
      types.insert(type);
      if (type == "FloorManager") stack = &fields;
      if (nothingToShow.count(type)) continue;
      if (uiOnly.count(type))
        EXPECT_GT(o["ui"].size(), 0u) << o["path"].AsString() << ": " << type << " shows nothing";
      else
        EXPECT_GT(fields.size(), 0u) << o["path"].AsString() << ": " << type << " lists no fields";
    }
  }
  // The stacking game, the city, the home screen and the services are all in it.
  for (const char* type : {"FloorManager", "JORVPlayerController", "Z_GameManager", "AreaManager", "AreaItem",
                           "Q_GameManager", "UIManager", "StartPanel", "AudioManager", "LoadData"})
    EXPECT_TRUE(types.count(type)) << type;
  // Lists of records and references as object paths, in a running stacking game.
  ASSERT_TRUE(stack);
  ASSERT_GT((*stack)["floorList"].size(), 0u);
  EXPECT_TRUE((*stack)["floorList"][0u].IsObject());
  // The value must be a path string under jorvScene, which shows that a reference is written as a
  // path and not as a nested object.
  EXPECT_EQ((*stack)["listPos"].AsString().rfind("jorvScene/", 0), 0u) << (*stack)["listPos"].Dump();
}

TEST_F(PlaythroughTest, PlayTowerGamesPrintALineEachAndTheSameLinesForTheSameSeed) {
  // The two runs differ in their data directory alone, so the second cannot pick up what the first
  // one saved.
  auto args = [&](const std::string& data) {
    return Headless(data, {"--play-tower", "1", "--autoplay", "--games", "3", "--seed", "7"});
  };
  auto first = RunOstrel(args("a"));
  auto second = RunOstrel(args("b"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::vector<std::string> lines = GameLines(first.output);
  // Three game lines and the closing summary.
  ASSERT_EQ(lines.size(), 4u) << first.output;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].rfind("game " + std::to_string(i + 1) + ": tower 1, floors ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find("perfect"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines[3].rfind("games 3: ", 0), 0u) << lines[3];
  EXPECT_EQ(GameLines(second.output), lines);
}

TEST_F(PlaythroughTest, ARecordedBotSessionReplaysToTheSameDumpAndLogsEveryTime) {
  const std::string script = Path("session.txt");
  auto recorded = RunOstrel(Headless(
      "rec", {"--autoplay", "--seed", "5", "--towers", "2", "--record", script, "--dump", Path("rec.json")}));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string dump = Read(Path("rec.json"));
  ASSERT_FALSE(dump.empty());
  // Makes sure that the recording holds pointer presses, or the replays would prove little.
  ASSERT_NE(Read(script).find("press "), std::string::npos);
  for (const char* copy : {"replay1", "replay2"}) {
    // No --autoplay here: the input comes from the recording. The seed must be the recorded one
    // and the directory starts empty, as it did for the recording.
    auto replay = RunOstrel(
        Headless(copy, {"--seed", "5", "--script", script, "--dump", Path(std::string(copy) + ".json")}));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole dumps.
    EXPECT_TRUE(Read(Path(std::string(copy) + ".json")) == dump) << copy << ": the dump differs";
    for (const char* log :
         {"/analytics.jsonl", "/promotion.jsonl", "/BuildMapDataJson.txt", "/MissionFinishCfg.txt"})
      EXPECT_EQ(WithoutClock(Read(Path(copy) + log)), WithoutClock(Read(Path("rec") + log))) << copy << log;
  }
  EXPECT_FALSE(Read(Path("rec/analytics.jsonl")).empty());
}

TEST_F(PlaythroughTest, KilledAtARandomMomentItResumesFromTheSavedCityAndFinishes) {
  const std::string data = Path("data");
  // Enough towers that the run is still going when the kill comes, however fast the game runs.
  std::vector<std::string> args = {OSTREL_BINARY, "--headless", "--autoplay", "--seed", "2",
                                   "--towers",    "40",         "--data-dir", data};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // Two towers stand, then a moment later, anywhere in a stacking game or a placement.
  const auto start = std::chrono::steady_clock::now();
  // Polls the map file for at most 60 seconds. If the time runs out the kill still happens, and
  // the check for two towers below fails.
  while (Towers(data).size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::random_device device;
  // The delay differs from run to run, so the failure messages print it.
  const int ms = std::uniform_int_distribution<int>(0, 1500)(device);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  // SIGKILL cannot be caught, so the program gets no chance to save on its way out and only what
  // it had already written remains.
  kill(pid, SIGKILL);
  int status = 0;
  // Waiting also makes sure that the child has stopped writing before the map is read again.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill, " << ms << " ms after two towers";
  const auto before = Towers(data);
  ASSERT_GE(before.size(), 2u);

  // Same data directory, so this run starts from what the killed one left.
  auto resumed = RunOstrel(Headless("data", {"--autoplay", "--seed", "3", "--towers", "3"}));
  ASSERT_EQ(resumed.exitCode, 0) << "killed " << ms << " ms after two towers\n" << resumed.output;
  EXPECT_EQ(Number(resumed.output, "towers placed"), 3) << resumed.output;
  const auto after = Towers(data);
  for (const auto& tower : before)
    EXPECT_TRUE(after.count(tower)) << "lost the tower of district " << tower.first << " cell "
                                    << tower.second;
  // Asks for growth and not for exactly three more, since placements can share a cell.
  EXPECT_GT(after.size(), before.size());
}

TEST_F(PlaythroughTest, AWindowedSessionUnderXvfbReplaysHeadlessToTheSameDump) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const std::string script = Path("window.txt");
  // The waits on game state keep each step from running too early, as frame times in a window
  // vary. The way into MenuPanel and back out makes the recording cover a key and a button click
  // besides the taps.
  std::ofstream(script) << "wait-until Canvas/PlayingPanel active true 20\nwait 0.8\ntap 270 420\n"
                           "wait-until jorvScene/Crane JORVPlayerController._isClick true 5\nkey "
                           "escape\nwait-until Canvas/MenuPanel active true 5\nwait 0.7\n"
                           "click Canvas/MenuPanel/Bg02/ContinueButton\nwait 0.7\ntap 270 420\nwait 0.9\n"
                           "tap 120 300\nwait 1\n";
  const std::string record = Path("record.txt");
  const std::string runtime = MakeTempDir("ostrel-xdg");
  // The last argument goes in front of the command: the dummy driver needs no sound device, and -a
  // picks a free display number.
  auto window = RunOstrel(
      {"--data-dir", Path("window"), "--seed", "3", "--play-tower", "1", "--script", script, "--record",
       record, "--dump", Path("window.json")},
      "XDG_RUNTIME_DIR=" + runtime + " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24'");
  ASSERT_EQ(window.exitCode, 0) << window.output;
  // Real frame times, not the fixed headless one.
  const std::string recorded = Read(record);
  // The script has 13 lines; a recording made frame by frame is far longer.
  EXPECT_GT(std::count(recorded.begin(), recorded.end(), '\n'), 100) << recorded;
  // Replays the recording and not the script, because the real frame times are in the recording.
  auto replay = RunOstrel(Headless(
      "replay", {"--seed", "3", "--play-tower", "1", "--script", record, "--dump", Path("replay.json")}));
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_TRUE(Read(Path("replay.json")) == Read(Path("window.json")));
}

}  // namespace
}  // namespace ostrel::test
