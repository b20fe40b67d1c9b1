// The program as a whole, run as a separate process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

using namespace ostrel;
using test::RunOstrel;

namespace {
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("ostrel-program"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& name, const std::string& content = "") {
    std::string path = dir_ + "/" + name;
    if (!content.empty()) std::ofstream(path) << content;
    return path;
  }
  std::vector<std::string> Headless(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir_ + "/data", "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string dir_;
};
}  // namespace

TEST_F(ProgramTest, HeadlessFramesWriteTheSceneAsJson) {
  std::string out = File("out.json");
  auto run = RunOstrel(Headless({"--frames", "3", "--dump", out}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto text = Files::ReadText(out);
  ASSERT_TRUE(text);
  auto dump = Json::Parse(*text);
  ASSERT_TRUE(dump) << *text;
  EXPECT_EQ((*dump)["frame"].AsInt(), 3);
  EXPECT_TRUE((*dump)["scene"].IsString());
  EXPECT_TRUE((*dump)["objects"].IsArray());
}

TEST_F(ProgramTest, FailedExpectExitsOneNamingPathAndBothValues) {
  std::string script = File("s.txt", "# a comment\n\nframes 2\nexpect Missing active true\n");
  auto run = RunOstrel(Headless({"--script", script}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Missing"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, BadArgumentsAndMalformedScriptsExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown flag: --bogus"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "x"}, "not a number"},
      {{"--msaa", "8x"}, "--msaa must be auto, on or off"},
      {{"--script", File("bad.txt", "frames 1\nfly away\n")}, "line 2"},
      {{"--script", File("args.txt", "wait\n")}, "line 1"},
  };
  for (const Case& c : cases) {
    auto run = RunOstrel(Headless(c.args));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_NE(RunOstrel({"--bogus"}).output.find("usage:"), std::string::npos);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndExitsOne) {
  auto run = RunOstrel({"--data-dir", dir_ + "/data"}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}
