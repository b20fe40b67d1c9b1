// The log file beside the saves: what lands in it, where the terminal stops, rotation at the cap,
// and a file that cannot be written failing once and quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/App.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("ostrel-logfile"); }
  void TearDown() override {
    Log::CloseFile();
    Log::SetTerminalVerbose(true);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(LogFileTest, HoldsTheStartLineWarningsAndErrorsWhileTheTerminalShowsOnlyProblems) {
  const fs::path file = dir_ / "ostrel.log";
  std::string terminal = CaptureLog([&] {
                           ASSERT_TRUE(Log::OpenFile(file.string(), "---- session one", 4096, 3));
                           Log::SetTerminalVerbose(false);
                           Log::Info("an info line");
                           Log::Dev("a trace line");
                           Log::Notice("Copy File To:somewhere");
                           Log::Warn("a warning");
                           Log::Error("an error");
                           Log::CloseFile();
                         }).text;
  EXPECT_EQ(terminal, "[warning] a warning\n[error] an error\n");
  const std::string text = Read(file);
  EXPECT_EQ(text.rfind("---- session one\n", 0), 0u) << text;
  EXPECT_NE(text.find("[warning] Copy File To:somewhere\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[warning] a warning\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] an error\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("info line"), std::string::npos) << text;
  EXPECT_EQ(text.find("trace line"), std::string::npos) << text;

  // Verbose brings the routine lines back to the terminal; the next session appends.
  terminal = CaptureLog([&] {
               ASSERT_TRUE(Log::OpenFile(file.string(), "---- session two", 4096, 3));
               Log::SetTerminalVerbose(true);
               Log::Info("an info line");
               Log::Notice("Copy File To:somewhere");
             }).text;
  EXPECT_NE(terminal.find("[info] an info line\n"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("[warning] Copy File To:somewhere\n"), std::string::npos) << terminal;
  Log::CloseFile();
  const std::string both = Read(file);
  EXPECT_EQ(both.rfind(text, 0), 0u) << both;
  EXPECT_NE(both.find("---- session two\n"), std::string::npos) << both;
}

TEST_F(LogFileTest, RotatesAtTheCapKeepingTheNewestOldFiles) {
  const fs::path file = dir_ / "ostrel.log";
  constexpr size_t kCap = 300;
  CaptureLog([&] {
    ASSERT_TRUE(Log::OpenFile(file.string(), "start", kCap, 2));
    for (int i = 0; i < 40; ++i) Log::Warn("warning number " + std::to_string(i));
    Log::CloseFile();
  });
  ASSERT_TRUE(fs::exists(file));
  ASSERT_TRUE(fs::exists(dir_ / "ostrel.log.1"));
  ASSERT_TRUE(fs::exists(dir_ / "ostrel.log.2"));
  EXPECT_FALSE(fs::exists(dir_ / "ostrel.log.3"));
  for (const char* name : {"ostrel.log", "ostrel.log.1", "ostrel.log.2"})
    EXPECT_LE(fs::file_size(dir_ / name), kCap) << name;
  // The newest line in the current file, older ones in order behind it, the oldest gone.
  EXPECT_NE(Read(file).find("warning number 39\n"), std::string::npos);
  EXPECT_EQ(Read(dir_ / "ostrel.log.2").find("warning number 0\n"), std::string::npos);
  const std::string older = Read(dir_ / "ostrel.log.1");
  const std::string oldest = Read(dir_ / "ostrel.log.2");
  auto first = [](const std::string& text) { return std::stoi(text.substr(text.find("number ") + 7)); };
  EXPECT_LT(first(oldest), first(older));

  // A session that starts on a full file starts a fresh one.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(kCap, 'x');
  ASSERT_TRUE(Log::OpenFile(file.string(), "next session", kCap, 2));
  Log::CloseFile();
  EXPECT_EQ(Read(file), "next session\n");
  EXPECT_EQ(Read(dir_ / "ostrel.log.1"), std::string(kCap, 'x'));
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenFailsOnceAndSaysNothing) {
  // Root may write anywhere, so the data folder is made impossible: a plain file stands where a
  // folder of its path would have to be.
  const fs::path blocker = dir_ / "data";
  std::ofstream(blocker) << "not a folder";
  const fs::path file = blocker / "ostrel.log";
  const std::string terminal = CaptureLog([&] {
                                 EXPECT_FALSE(Log::OpenFile(file.string(), "start", 4096, 3));
                                 Log::Warn("first");
                                 // The folder becomes writable later in the session: the file stays off, not
                                 // retried per line.
                                 fs::remove(blocker);
                                 fs::create_directories(blocker);
                                 Log::Warn("second");
                               }).text;
  EXPECT_EQ(terminal, "[warning] first\n[warning] second\n");
  EXPECT_FALSE(fs::exists(file));

  // A device that takes no bytes: the start line fails, and the file closes without a word.
  const std::string full = CaptureLog([&] {
                             EXPECT_FALSE(Log::OpenFile("/dev/full", "start", 4096, 3));
                             Log::Warn("third");
                             Log::Error("fourth");
                           }).text;
  EXPECT_EQ(full, "[warning] third\n[error] fourth\n");
}

}  // namespace
}  // namespace ostrel::test
