// Settings: values survive closing and reopening (and a kill), a corrupt file is moved aside for a
// fresh database, keys are data and never SQL, and an int is not read as a string or back.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/AtomicWrite.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace ostrel::test {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ostrel-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "settings.db").string();
  }
  void TearDown() override {
    Settings::Close();
    Log::SetMuted(false);
    fs::remove_all(dir_);
  }

  // Files beside the database that were moved aside.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("settings.db.corrupt-")) found.push_back(e.path());
    return found;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsTest, ValuesSurviveCloseAndOpen) {
  Settings::Open(path_);
  Settings::SetInt("level", 7);
  Settings::SetInt("coins", -2147483647 - 1);
  Settings::SetString("name", "Ada \"the\" builder");
  Settings::SetString("blob", std::string("a\0b", 3));
  Settings::SetString("empty", "");
  Settings::SetInt("level", 8);  // overwrite
  Settings::Close();

  Settings::Open(path_);
  EXPECT_EQ(Settings::GetInt("level"), 8);
  EXPECT_EQ(Settings::GetInt("coins"), -2147483647 - 1);
  EXPECT_EQ(Settings::GetString("name"), "Ada \"the\" builder");
  EXPECT_EQ(Settings::GetString("blob"), std::string("a\0b", 3));
  EXPECT_EQ(Settings::GetString("empty", "def"), "");
  EXPECT_TRUE(Settings::HasKey("empty"));
  EXPECT_FALSE(Settings::HasKey("nothing"));
  EXPECT_EQ(Settings::GetInt("nothing", 5), 5);

  Settings::DeleteKey("level");
  EXPECT_FALSE(Settings::HasKey("level"));
  EXPECT_EQ(Settings::GetInt("level", -1), -1);
  EXPECT_TRUE(Settings::HasKey("name"));
  Settings::DeleteAll();
  Settings::Close();
  Settings::Open(path_);
  EXPECT_FALSE(Settings::HasKey("name"));
  EXPECT_FALSE(Settings::HasKey("coins"));
}

TEST_F(SettingsTest, KeysAreDataNotSql) {
  Settings::Open(path_);
  const std::string nasty = "x'); DROP TABLE settings; --";
  Settings::SetString(nasty, "still here");
  Settings::SetInt("", 3);
  Settings::SetInt("other", 1);
  EXPECT_EQ(Settings::GetString(nasty), "still here");
  EXPECT_EQ(Settings::GetInt(""), 3);
  EXPECT_EQ(Settings::GetInt("other"), 1);
  EXPECT_FALSE(Settings::HasKey("x"));
  EXPECT_FALSE(Settings::HasKey("%"));  // no pattern matching either
}

// Keys and values are read during the call only: the caller may reuse its buffer at once, and a
// value far bigger than the store's small blocks comes back whole after a reopen.
TEST_F(SettingsTest, TextIsTakenDuringTheCallAndBigValuesSurvive) {
  Settings::Open(path_);
  std::string key = "first", value = "one";
  Settings::SetString(key, value);
  key.replace(0, key.size(), "other");
  value.replace(0, value.size(), "two");
  Settings::SetString(key, value);
  std::string big(300000, 'x');
  for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
  Settings::SetString("big", big);
  for (int i = 0; i < 200; ++i) Settings::SetInt("count" + std::to_string(i % 7), i);
  Settings::Close();

  Settings::Open(path_);
  EXPECT_EQ(Settings::GetString("first"), "one");
  EXPECT_EQ(Settings::GetString("other"), "two");
  EXPECT_EQ(Settings::GetString("big"), big);
  EXPECT_EQ(Settings::GetInt("count0"), 196);
  EXPECT_EQ(Settings::GetInt("count6"), 195);
}

TEST_F(SettingsTest, ReadOfTheOtherTypeGivesTheDefault) {
  Settings::Open(path_);
  Settings::SetString("str", "12");
  Settings::SetInt("int", 12);
  EXPECT_EQ(Settings::GetInt("str", -1), -1);
  EXPECT_EQ(Settings::GetString("int", "def"), "def");
  // Setting the other type replaces the value and its type.
  Settings::SetInt("str", 4);
  EXPECT_EQ(Settings::GetInt("str"), 4);
  EXPECT_EQ(Settings::GetString("str", "def"), "def");
  Settings::SetString("int", "now text");
  EXPECT_EQ(Settings::GetInt("int", -1), -1);
  EXPECT_EQ(Settings::GetString("int"), "now text");
}

TEST_F(SettingsTest, WithoutAnOpenDatabaseReadsDefaultAndWritesAreDropped) {
  Log::SetMuted(true);
  int errors = Log::ErrorCount();
  Settings::SetInt("early", 1);
  EXPECT_GT(Log::ErrorCount(), errors);
  EXPECT_EQ(Settings::GetInt("early", 9), 9);
  EXPECT_EQ(Settings::GetString("early", "d"), "d");
  EXPECT_FALSE(Settings::HasKey("early"));
  Settings::DeleteAll();  // harmless

  Settings::Open(path_);
  EXPECT_FALSE(Settings::HasKey("early"));
  Settings::SetInt("kept", 2);
  Settings::Close();
  Settings::SetInt("late", 3);
  EXPECT_EQ(Settings::GetInt("kept", -1), -1);
  Settings::Open(path_);
  EXPECT_EQ(Settings::GetInt("kept"), 2);
  EXPECT_FALSE(Settings::HasKey("late"));
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideAndAFreshOneWorks) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A healthy store whose header claims a newer write format: it reads, but refuses writes.
  Settings::Open(path_);
  Settings::SetInt("old", 1);
  Settings::Close();
  std::string readOnly = ReadAll(path_);
  ASSERT_GT(readOnly.size(), 19u);
  readOnly[18] = 3;
  std::string unknownSchema = ReadAll(path_);
  unknownSchema[47] = '\xfd';  // schema format number: no reader knows 253
  std::string otherTable = ReadAll(path_);
  const size_t column = otherTable.find("int_value INTEGER");
  ASSERT_NE(column, std::string::npos);
  otherTable.replace(column, 17, "int_va eluINTEGER");  // the table lost its column
  const Case cases[] = {
      {"garbage", std::string(4096, '\x5a')},
      {"damaged header", std::string("SQLite format 3\0", 16) + std::string(8000, '\xff')},
      {"newer write format", readOnly},
      {"unsupported schema format", unknownSchema},
      {"a settings table of another shape", otherTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& p : Aside()) fs::remove(p);
    fs::remove(path_);
    { std::ofstream(path_, std::ios::binary) << c.bytes; }

    Log::SetMuted(true);
    int errors = Log::ErrorCount();
    Settings::Open(path_);
    Log::SetMuted(false);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);  // one warning, nothing else

    std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), c.bytes);  // kept for a look, untouched

    Settings::SetInt("fresh", 1);
    Settings::Close();
    errors = Log::ErrorCount();
    Settings::Open(path_);
    EXPECT_EQ(Log::ErrorCount(), errors);  // the new file is healthy
    EXPECT_EQ(Settings::GetInt("fresh"), 1);
    Settings::Close();
  }
}

// A process killed while writing loses no write that returned, and leaves a readable database.
TEST_F(SettingsTest, KilledWriterLosesNoCompletedWrite) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    Settings::Open(path_);
    for (int i = 1;; ++i) {
      Settings::SetInt("counter", i);
      Settings::SetString("text", std::to_string(i));
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(acks[1]);
  int last = 0, got = 0;
  while (last < 50 && read(acks[0], &got, sizeof got) == sizeof got) last = got;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(acks[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 50);

  int errors = Log::ErrorCount();
  Settings::Open(path_);
  EXPECT_EQ(Log::ErrorCount(), errors);  // not moved aside
  int counter = Settings::GetInt("counter");
  EXPECT_GE(counter, last);
  int text = std::stoi(Settings::GetString("text", "0"));
  EXPECT_TRUE(text == counter || text == counter - 1) << text << " vs " << counter;
  EXPECT_TRUE(Aside().empty());
}

// A disk that fills up (or a write the system refuses) is no damage: a sound store is kept where
// it is, its values are still read, writes are dropped with one line, and once there is room
// again everything stored before is back. Runs in a child that sees the store's folder as a tiny
// disk of its own (a tmpfs in a private mount namespace), or, where mounting is not allowed, with
// a file-size limit that fails every growing write as an I/O error.
TEST_F(SettingsTest, AFullDiskKeepsTheStoreAndItsValues) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
#define CHECK_OR_EXIT(cond) \
  if (!(cond)) _exit(__LINE__ % 250 + 1)
    const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=1m") == 0;
    detail::ForgetCannotSave();
    Settings::Open(path_);
    Settings::SetInt("IsSound", 0);
    Settings::SetString("FirstGo", "done");
    Settings::Close();
    CHECK_OR_EXIT(Settings::GetInt("IsSound", -1) == -1);

    const fs::path filler = dir_ / "filler";
    if (mounted) {
      std::ofstream out(filler, std::ios::binary);
      std::string block(4096, 'x');
      while (out.write(block.data(), block.size()) && out.flush()) {
      }
    } else {
      signal(SIGXFSZ, SIG_IGN);
      rlimit none{0, RLIM_INFINITY};
      CHECK_OR_EXIT(setrlimit(RLIMIT_FSIZE, &none) == 0);
    }

    Log::SetMuted(true);
    const int errors = Log::ErrorCount();
    Settings::Open(path_);
    CHECK_OR_EXIT(Aside().empty());
    CHECK_OR_EXIT(Settings::GetInt("IsSound", 1) == 0);
    CHECK_OR_EXIT(Settings::GetString("FirstGo") == "done");
    Settings::SetInt("IsSound", 1);
    Settings::SetInt("GameCount", 3);
    CHECK_OR_EXIT(Log::ErrorCount() == errors + 1);  // said once, not per write
    CHECK_OR_EXIT(!Files::CannotSaveNotice().empty());
    Settings::Close();

    if (mounted) {
      fs::remove(filler);
    } else {
      rlimit any{RLIM_INFINITY, RLIM_INFINITY};
      CHECK_OR_EXIT(setrlimit(RLIMIT_FSIZE, &any) == 0);
    }
    Settings::Open(path_);
    CHECK_OR_EXIT(Log::ErrorCount() == errors + 1);
    CHECK_OR_EXIT(Settings::GetInt("IsSound", 1) == 0);
    CHECK_OR_EXIT(Settings::GetString("FirstGo") == "done");
    Settings::SetInt("GameCount", 4);
    CHECK_OR_EXIT(Settings::GetInt("GameCount") == 4);
    Settings::Close();
    _exit(0);
#undef CHECK_OR_EXIT
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failing in the child is on line (mod 250) "
                                    << WEXITSTATUS(status) - 1;
}

}  // namespace
}  // namespace ostrel::test
