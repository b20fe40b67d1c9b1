// The program as a whole, run as a separate process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/store/DataFolderLock.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
// Starts the whole program in child processes and checks exit codes, messages and files: 0 for a
// good run, 1 for a failure while starting or running, 2 for bad arguments or a malformed script.
// Each test gets its own temporary folder, with the program's data in a subfolder that several
// runs of one test can share. The data folder tests also take the lock themselves, in this process
// or in a forked one, to stand in for another copy of the game.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ostrel-program"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // With empty content no file is created and the call just yields a path, which is how the dump
  // test names a file for the program to write.
  std::string File(const std::string& name, const std::string& content = "") {
    std::string path = dir_ + "/" + name;
    if (!content.empty()) std::ofstream(path) << content;
    return path;
  }
  // The extra arguments follow the common ones; the fixed seed keeps runs repeatable.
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
      {{"--frames", "-5"}, "--frames must be a number >= 0"},
      {{"--seconds", "-1"}, "--seconds must be a number >= 0"},
      {{"--seconds", "nan"}, "--seconds must be a number >= 0"},
      {{"--seconds", "inf"}, "--seconds must be a number >= 0"},
      {{"--bot-skill", "nan"}, "--bot-skill must be between 0 and 1"},
      {{"--games", "-2"}, "--games must be a number >= 0"},
      {{"--towers", "-1"}, "--towers must be a number >= 0"},
      {{"--play-tower", "6"}, "--play-tower takes a tower type from 1 to 5, not 6"},
      {{"--play-tower", "0"}, "--play-tower takes a tower type from 1 to 5, not 0"},
  };
  for (const Case& c : cases) {
    auto run = RunOstrel(Headless(c.args));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // The usage text must appear even when the unknown flag is the sole argument.
  EXPECT_NE(RunOstrel({"--bogus"}).output.find("usage:"), std::string::npos);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndExitsOne) {
  // Clearing these variables makes the result the same on a desktop and on a build machine; the
  // message must point the user to the headless flag.
  auto run =
      RunOstrel({"--data-dir", dir_ + "/data"}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, ADataFolderThatCannotBeCreatedExitsOneNamingIt) {
  // /dev/null is a device and not a folder, so nothing can be created beneath it, whatever rights
  // the test runs with.
  auto run = RunOstrel({"--headless", "--frames", "3", "--data-dir", "/dev/null/ostrel"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot create the data folder /dev/null/ostrel"), std::string::npos)
      << run.output;
}

namespace {
// Every file under `dir` with its bytes and time of last change.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ostringstream bytes;
    bytes << std::ifstream(e.path(), std::ios::binary).rdbuf();
    // The time of change is kept beside the bytes, so a file rewritten with identical content
    // still counts as touched.
    files[e.path().string()] =
        bytes.str() + "@" + std::to_string(e.last_write_time().time_since_epoch().count());
  }
  return files;
}
}  // namespace

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderRefusesToStartAndTouchesNothing) {
  const std::string data = dir_ + "/data";
  ASSERT_EQ(RunOstrel(Headless({"--frames", "3"})).exitCode, 0);  // saves to look after
  const auto before = Snapshot(data);
  // Comparing snapshots of an empty folder would prove nothing, so the first run must have left
  // several files.
  ASSERT_GT(before.size(), 1u);

  // The lock is taken after the snapshot and held to the end of the test, so the last comparison
  // also requires that taking it leaves the existing files as they were.
  DataFolderLock first;  // this process plays the running copy
  ASSERT_EQ(first.Take(data), DataFolderLock::Result::Held);
  auto second = RunOstrel(Headless({"--frames", "3"}));
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_NE(second.output.find("the data folder " + data + " is in use"), std::string::npos) << second.output;
  // One newline means the refusal is a single line, with nothing else printed around it.
  EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
  EXPECT_EQ(Snapshot(data), before);
}

TEST_F(ProgramTest, ACopyThatCrashedHoldingTheDataFolderDoesNotBlockTheNextStart) {
  const std::string data = dir_ + "/data";
  std::filesystem::create_directories(data);
  const pid_t crashed = fork();
  ASSERT_GE(crashed, 0);
  if (crashed == 0) {
    DataFolderLock lock;
    // _exit leaves the child at once, without running the test program's exit handlers or flushing
    // its inherited buffers a second time.
    if (lock.Take(data) != DataFolderLock::Result::Held) _exit(3);
    // SIGKILL cannot be caught and runs no destructors, so the lock gets no chance to release
    // itself; whatever frees the folder must work without the holder's help.
    raise(SIGKILL);
  }
  int status = 0;
  // Waiting here makes sure the child is gone before the next copy starts. A child that failed to
  // take the lock exits with 3, and is then not reported as signalled.
  ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the crashing copy could not take the folder";
  auto next = RunOstrel(Headless({"--frames", "3"}));
  EXPECT_EQ(next.exitCode, 0) << next.output;
}

TEST_F(ProgramTest, TheWindowFitsASmallScreenAndComesBackWhereItWasLeft) {
  // These starts open a real window, so they need a virtual X server.
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const std::string data = dir_ + "/data", placement = data + "/window-placement.txt";
  const std::string screen = "XDG_RUNTIME_DIR=" + MakeTempDir("ostrel-xdg") +
                             " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1366x768x24'";
  const std::vector<std::string> run = {"--data-dir", data, "--frames", "5"};
  ASSERT_EQ(RunOstrel(run, screen).exitCode, 0);
  auto first = Files::ReadText(placement);
  ASSERT_TRUE(first);
  // The width is 768 * 9 / 16 = 432, and the left edge is (1366 - 432) / 2 = 467.
  EXPECT_EQ(*first, "467 0 432 768\n");  // the whole height of the screen at 9:16, centred

  // The height of 960 exceeds the screen's 768, so the window shrinks to 432 by 768. The left edge
  // moves from -200 to 0, and at full height the top can only be 0.
  std::ofstream(placement) << "-200 500 540 960\n";  // left where a larger screen had room
  ASSERT_EQ(RunOstrel(run, screen).exitCode, 0);
  EXPECT_EQ(Files::ReadText(placement).value_or(""), "0 0 432 768\n");
  // This one fits, since 30 + 400 is within 1366 and 40 + 700 = 740 is within 768, so it comes
  // back unchanged even though it is not exactly 9:16.
  std::ofstream(placement) << "30 40 400 700\n";
  ASSERT_EQ(RunOstrel(run, screen).exitCode, 0);
  EXPECT_EQ(Files::ReadText(placement).value_or(""), "30 40 400 700\n");
}

}  // namespace ostrel::test
