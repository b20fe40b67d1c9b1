// A headless session of the bot placing towers and finishing missions, killed with SIGKILL at
// random moments and started again on the same data folder. While it runs, the test watches the
// saved files; after every kill each progress file, the city map and the settings database must
// read back valid, and nothing that had been saved may be gone: no tower, no unlock, no finished
// mission. The first session runs until it has saved a tower. OSTREL_KILLS sets the number of
// kills (default 10), OSTREL_KILL_SEED their moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/AndroidFileHelper.h"
#include "data/BuildMapData.h"
#include "data/ConfigTable.h"
#include "data/ProgressFile.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// What the data folder holds at one moment. `problem` names the first file that did not read back.
struct Saved {
  std::string problem;
  std::vector<BuildFloorData> towers;
  std::map<std::string, std::vector<bool>> locks;  // by lock file; true = locked
  std::vector<int> finished;
};

// The progress files and the number of lines each must have: one per entry of its table.
std::vector<std::pair<std::string, size_t>> ProgressFiles() {
  std::vector<std::pair<std::string, size_t>> files;
  auto entries = [](const std::string& table) {
    std::optional<ConfigTable> t = ConfigTable::Load("Q_Cfg/" + table);
    return t ? t->size() : 0;
  };
  for (int i = 1; i <= 5; ++i)
    files.emplace_back("BuildDataCfg" + std::to_string(i) + "LockState.txt",
                       entries("BuildDataCfg" + std::to_string(i)));
  files.emplace_back("StreetLockStateCfg.txt", entries("StreetDataCfg"));
  files.emplace_back("MissionFinishCfg.txt", entries("MissionCfg"));
  return files;
}

// Reads every saved file that exists; a missing file is fine (not written yet).
Saved ReadSaved(const std::string& dir, const std::vector<std::pair<std::string, size_t>>& progress) {
  Saved s;
  for (const auto& [name, entries] : progress) {
    std::optional<std::string> text = Files::ReadText(dir + "/" + name);
    if (!text) continue;
    std::vector<std::string> lines = AndroidFileHelper::SplitLines(*text);
    if (lines.size() != entries) {
      s.problem = name + " has " + std::to_string(lines.size()) + " lines, not " + std::to_string(entries);
      return s;
    }
    const bool missions = name == "MissionFinishCfg.txt";
    std::vector<bool> values;
    for (const std::string& line : lines) {
      std::optional<bool> v = missions ? ProgressFile::ParseFinished(line) : ProgressFile::ParseLock(line);
      if (!v) {
        s.problem = name + " holds the line \"" + line + "\"";
        return s;
      }
      values.push_back(*v);
    }
    if (missions)
      s.finished.assign(values.begin(), values.end());
    else
      s.locks[name] = values;
  }
  if (std::optional<std::string> map = Files::ReadText(dir + "/BuildMapDataJson.txt")) {
    std::string error;
    std::optional<BuildMapData> parsed = BuildMapData::FromFileText(*map, &error);
    if (!parsed) {
      s.problem = "BuildMapDataJson.txt is not a city map: " + error;
      return s;
    }
    s.towers = parsed->buildFloorDatas;
  }
  return s;
}

// Everything saved in `before` is still in `after`: towers, unlocks, finished missions. Placing
// on a built cell replaces its tower, so a cell once built stays built, not always in its colour.
std::string Lost(const Saved& before, const Saved& after) {
  for (const BuildFloorData& t : before.towers) {
    bool there = false;
    for (const BuildFloorData& u : after.towers)
      there = there || (u.streetId == t.streetId && u.areaId == t.areaId);
    if (!there)
      return "the tower of district " + std::to_string(t.streetId) + " cell " + std::to_string(t.areaId) +
             " is gone";
  }
  for (const auto& [name, locks] : before.locks) {
    auto it = after.locks.find(name);
    for (size_t i = 0; i < locks.size(); ++i)
      if (!locks[i] && (it == after.locks.end() || it->second[i]))
        return name + " entry " + std::to_string(i) + " is locked again";
  }
  for (size_t i = 0; i < before.finished.size(); ++i)
    if (before.finished[i] && (i >= after.finished.size() || !after.finished[i]))
      return "mission " + std::to_string(i) + " is unfinished again";
  return {};
}

// The union of two states, so that what was ever saved is remembered across runs.
void Merge(Saved& into, const Saved& s) {
  if (Lost(s, into).empty()) return;
  for (const BuildFloorData& t : s.towers) {
    Saved one;
    one.towers = {t};
    if (!Lost(one, into).empty()) into.towers.push_back(t);
  }
  for (const auto& [name, locks] : s.locks) {
    std::vector<bool>& mine = into.locks[name];
    if (mine.empty()) mine.assign(locks.size(), true);
    for (size_t i = 0; i < locks.size() && i < mine.size(); ++i) mine[i] = mine[i] && locks[i];
  }
  if (into.finished.size() < s.finished.size()) into.finished.resize(s.finished.size(), 0);
  for (size_t i = 0; i < s.finished.size(); ++i) into.finished[i] = into.finished[i] || s.finished[i];
}

pid_t StartSession(const std::string& dir, int seed) {
  const std::string seedText = std::to_string(seed);
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(OSTREL_BINARY, OSTREL_BINARY, "--headless", "--autoplay", "--towers", "1000", "--seed",
          seedText.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Kills a session the test leaves behind (a failed assertion), so that no game plays on.
struct SessionGuard {
  pid_t pid = 0;
  ~SessionGuard() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST(CrashSafetyTest, KilledSessionsLoseNothingThatWasSaved) {
  const int kills = EnvInt("OSTREL_KILLS", 10);
  const int seed = EnvInt("OSTREL_KILL_SEED", 16);
  std::mt19937 random(static_cast<unsigned>(seed));
  std::uniform_real_distribution<double> moment(0.3, 8.0);
  const std::string dir = MakeTempDir("ostrel-kill");
  const auto progress = ProgressFiles();
  for (const auto& [name, entries] : progress) ASSERT_GT(entries, 0u) << name;

  Saved ever;  // all that was seen saved, over every run so far
  int killed = 0, endedFirst = 0;
  for (int run = 0; run < kills; ++run) {
    pid_t pid = StartSession(dir, run + 1);
    ASSERT_GT(pid, 0);
    SessionGuard guard{pid};
    auto killAt = Clock::now() + std::chrono::duration<double>(moment(random));
    // The first session plays on until its first tower is saved, so that every later one starts
    // in the middle of the game however slow the machine (a sanitizer build, say).
    const bool first = run == 0;
    if (first) killAt = Clock::now() + std::chrono::minutes(5);
    int status = 0;
    bool ended = false;
    // Watch the files while the session plays: a save seen here has finished.
    while (Clock::now() < killAt) {
      Saved now = ReadSaved(dir, progress);
      ASSERT_EQ(now.problem, "") << "run " << run << ", while playing";
      ASSERT_EQ(Lost(ever, now), "") << "run " << run << ", while playing";
      Merge(ever, now);
      if (first && !ever.towers.empty() && killAt - Clock::now() > std::chrono::seconds(3))
        killAt = Clock::now() + std::chrono::duration<double>(moment(random) * 3 / 8);
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    guard.pid = 0;
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ++killed;
    } else {
      ++endedFirst;
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << " failed by itself";
    }

    Saved after = ReadSaved(dir, progress);
    ASSERT_EQ(after.problem, "") << "after kill " << run;
    ASSERT_EQ(Lost(ever, after), "") << "after kill " << run;
    Merge(ever, after);

    // The settings database opens as it is: a damaged one would be moved aside.
    Settings::Open(dir + "/settings.db");
    Settings::Close();
    for (const std::string& name : Files::ListDir(dir))
      ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name << " after kill " << run;
  }
  std::printf(
      "[ reliability ] %d kills survived, %d runs ended first, %zu towers and %d finished missions kept\n",
      killed, endedFirst, ever.towers.size(),
      static_cast<int>(std::count(ever.finished.begin(), ever.finished.end(), 1)));
  EXPECT_GT(ever.towers.size(), 0u) << "the sessions never got to place a tower";
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace ostrel::test
