// What a player meets first, run as a separate process: `--version`, a first start that prints
// nothing, and the session's log file beside the saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/App.h"
#include "platform/Files.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Runs the program as a child process and judges it by its exit code, its output and the files it
// leaves in a temporary data folder. One test checks that asking for the version creates no data
// folder. The other starts two sessions on the same folder, the second one verbose, and compares
// the log after each, so the order of the runs matters.
class FrontDoorTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ostrel-front-door"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(FrontDoorTest, VersionPrintsTheVersionAndTheCommitAndStartsNothing) {
  const auto run = RunOstrel({"--version", "--data-dir", dir_ + "/data"});
  EXPECT_EQ(run.exitCode, 0);
  // The version goes into a regular expression, so its dots are escaped; a bare dot would match
  // any character.
  const std::regex line("ostrel " + std::regex_replace(App::Version(), std::regex("\\."), "\\.") +
                        " \\(commit ([0-9a-f]{7,}(-dirty)?|unknown)\\)\n");
  EXPECT_TRUE(std::regex_match(run.output, line)) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/data"));
}

TEST_F(FrontDoorTest, AFirstStartPrintsNothingAndLogsItsStartBesideTheSaves) {
  const std::string data = dir_ + "/data";
  const auto first =
      RunOstrel({"--headless", "--skip-loading", "--frames", "120", "--seed", "1", "--data-dir", data});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // The log checked below holds a warning, so this also shows that a warning goes to the file
  // without reaching the player's terminal.
  EXPECT_EQ(first.output, "");
  const auto log = Files::ReadText(data + "/ostrel.log");
  ASSERT_TRUE(log);
  const std::string version = RunOstrel({"--version"}).output;
  // The version output ends in a newline, which is cut off before the text is matched; rfind from
  // position 0 tests for a prefix.
  EXPECT_EQ(log->rfind("---- " + version.substr(0, version.size() - 1) + " started ", 0), 0u) << *log;
  EXPECT_NE(log->find(", data folder " + data + "\n"), std::string::npos) << *log;
  EXPECT_NE(log->find("[warning] Copy File To:" + data + "/"), std::string::npos) << *log;

  // Verbose shows the routine lines a player does not need; the second session appends its own.
  const auto verbose = RunOstrel(
      {"--headless", "--skip-loading", "--frames", "120", "--seed", "1", "--data-dir", data, "--verbose"});
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[info] splash: not shown"), std::string::npos) << verbose.output;
  if (Log::IsDevelopmentBuild()) {
    EXPECT_NE(verbose.output.find("[dev] [QuillfinSDK]"), std::string::npos) << verbose.output;
  }
  const auto both = Files::ReadText(data + "/ostrel.log");
  ASSERT_TRUE(both);
  // The first session's log must be an unchanged prefix of the new one, and the search below
  // starts past it, so it can match just the second session's header.
  EXPECT_EQ(both->rfind(*log, 0), 0u);
  EXPECT_NE(both->find("---- ", log->size()), std::string::npos) << *both;
}

}  // namespace
}  // namespace ostrel::test
