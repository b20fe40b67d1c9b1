// Files: folders and their defaults, resource lookup by path, and the atomic write keeping the old
// file whenever a write does not complete.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/AtomicWrite.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::test {
namespace {
namespace fs = std::filesystem;
using detail::AtomicWriteFault;
using detail::AtomicWriteStep;

// Writes with a plain stream so that preparing a test does not depend on the Files functions it
// checks. Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the content is on hand when the function returns.
void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Every entry of a folder, temp files included.
std::vector<std::string> RawEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test works in a temporary folder of its own. The assets folder, the write hook and the
// muting of the log are shared by the whole process, so whatever a test changes there has to be
// put back afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/ostrel-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    oldAssets_ = Files::AssetsDir();
    assets_ = root_ / "assets";
    WriteFile(assets_ / "Q_Cfg/MissionCfg.json", R"({"missions":[]})");
    WriteFile(assets_ / "Q_Cfg/MissionCfg.txt", "shadowed by the .json");
    WriteFile(assets_ / "Q_Cfg/Names.txt", "Ada\nBo\n");
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end.
    WriteFile(assets_ / "StreamingAssets/clips/intro.bin", std::string("\x00\x01\xff", 3));
    // A real file just outside the assets folder. Without it, a path that escaped would find
    // nothing and look the same as one that was refused.
    WriteFile(root_ / "secret.json", "outside the assets");
    Files::SetAssetsDir(assets_.string() + "/");
  }
  void TearDown() override {
    // Cleared here as well as in the tests, since a failed assertion can leave a test early. One
    // of the hooks refers to a local variable of its test and must not be called after that.
    detail::SetAtomicWriteHook({});
    Log::SetMuted(false);
    Files::SetAssetsDir(oldAssets_);
    fs::remove_all(root_);
  }

  fs::path root_, assets_;
  std::string oldAssets_;
};

TEST_F(FilesTest, ResourcesAreFoundByPathWithoutExtension) {
  EXPECT_EQ(Files::AssetsDir(), assets_.string());                               // trailing slash dropped
  EXPECT_EQ(Files::LoadResourceText("Q_Cfg/MissionCfg"), R"({"missions":[]})");  // .json first
  EXPECT_EQ(Files::LoadResourceText("Q_Cfg/Names"), "Ada\nBo\n");
  EXPECT_FALSE(Files::LoadResourceText("Q_Cfg/Missing"));
  EXPECT_FALSE(Files::LoadResourceText("Q_Cfg"));  // a folder is not a resource

  // Package assets lie under StreamingAssets and are named with their extension, unlike the
  // resources above.
  EXPECT_EQ(Files::PackageAssetPath("clips/intro.bin"),
            (assets_ / "StreamingAssets/clips/intro.bin").string());
  EXPECT_EQ(Files::ReadPackageAsset("clips/intro.bin"), std::string("\x00\x01\xff", 3));
  EXPECT_FALSE(Files::ReadPackageAsset("clips/none.bin"));
}

TEST_F(FilesTest, ResourcePathsCannotLeaveTheAssetsFolder) {
  Log::SetMuted(true);
  // The count is shared by the whole process, so only its growth can be checked.
  int errors = Log::ErrorCount();
  const std::string absolute = (root_ / "secret").string();
  // The second path enters a folder and then climbs two levels, which ends at the file beside the
  // assets. The absolute path names that same file without its extension, so simply adding ".json"
  // would open it.
  for (const char* path : {"../secret", "Q_Cfg/../../secret", "..", "/etc/passwd", absolute.c_str(), "",
                           "Q_Cfg\\..\\..\\secret"}) {
    EXPECT_FALSE(Files::LoadResourceText(path)) << path;
    EXPECT_FALSE(Files::ReadPackageAsset(path)) << path;
    EXPECT_EQ(Files::PackageAssetPath(path), "") << path;
  }
  EXPECT_GT(Log::ErrorCount(), errors);  // each refusal is logged
  // Names that merely contain dots are fine.
  WriteFile(assets_ / "Q_Cfg/..hidden..json", "dots");
  // The extension is added to the whole name and replaces nothing: "..hidden." with ".json" gives
  // "..hidden..json".
  EXPECT_EQ(Files::LoadResourceText("Q_Cfg/..hidden."), "dots");
}

TEST_F(FilesTest, FoldersDefaultFromTheEnvironment) {
  std::string oldData = Files::DataDir();
  const char* oldXdg = getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether the variable was set at all.
  std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldEnvAssets = getenv("OSTREL_ASSETS");
  std::string savedEnvAssets = oldEnvAssets ? oldEnvAssets : "";

  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  // An empty path asks for the default again, which is looked up at this call and so sees the
  // variable set just above.
  Files::SetDataDir("");
  EXPECT_EQ(Files::DataDir(), (root_ / "xdg/ostrel").string());
  EXPECT_TRUE(fs::is_directory(root_ / "xdg/ostrel"));  // created
  EXPECT_EQ(Files::DataPath("settings.db"), (root_ / "xdg/ostrel/settings.db").string());

  Files::SetDataDir((root_ / "explicit/data//").string());
  EXPECT_EQ(Files::DataDir(), (root_ / "explicit/data").string());
  EXPECT_TRUE(fs::is_directory(root_ / "explicit/data"));

  setenv("OSTREL_ASSETS", (root_ / "envassets").c_str(), 1);
  Files::SetAssetsDir("");
  EXPECT_EQ(Files::AssetsDir(), (root_ / "envassets").string());
  unsetenv("OSTREL_ASSETS");
  Files::SetAssetsDir("");
  EXPECT_TRUE(Files::AssetsDir() == OSTREL_BUILD_ASSETS || Files::AssetsDir() == OSTREL_SOURCE_ASSETS)
      << Files::AssetsDir();

  // A variable that was absent is removed again and not set to an empty text, which is a different
  // state for code that reads it.
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldEnvAssets) setenv("OSTREL_ASSETS", savedEnvAssets.c_str(), 1);
  // TearDown restores the assets folder but not the data folder, so this test has to do it.
  Files::SetDataDir(oldData);
}

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTempFile) {
  const std::string target = (root_ / "save.json").string();
  ASSERT_TRUE(Files::WriteAtomic(target, "first"));
  EXPECT_EQ(Files::ReadText(target), "first");
  // One mebibyte in which each of the 256 byte values occurs, zero included, because 31 is odd. A
  // write or read that stopped at a zero byte would be noticed.
  std::string big(1 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  ASSERT_TRUE(Files::WriteAtomic(target, big));
  std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(target);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), big);
  // Empty content leaves an existing file of no bytes, which reads as an empty text and not as
  // absent.
  ASSERT_TRUE(Files::WriteAtomic(target, ""));
  EXPECT_EQ(Files::ReadText(target), "");
  EXPECT_EQ(RawEntries(root_), (std::vector<std::string>{"assets", "save.json", "secret.json"}));
}

TEST_F(FilesTest, AtomicWriteThatFailsAtAnyStepKeepsTheOldFile) {
  const std::string target = (root_ / "save.json").string();
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  Log::SetMuted(true);
  for (AtomicWriteStep failing :
       {AtomicWriteStep::Open, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // Fails exactly one step and lets the others run, so each round gets as far as the step it
    // names.
    detail::SetAtomicWriteHook([failing](AtomicWriteStep step, std::string_view) {
      return step == failing ? AtomicWriteFault::Fail : AtomicWriteFault::None;
    });
    int errors = Log::ErrorCount();
    EXPECT_FALSE(Files::WriteAtomic(target, "new"));
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_EQ(Files::ReadText(target), "old");
    // A write that fails removes its own temp file, unlike one that is killed, as the next test
    // shows.
    EXPECT_EQ(RawEntries(root_), (std::vector<std::string>{"assets", "save.json", "secret.json"}));
  }
  detail::SetAtomicWriteHook({});
  // A real failure too: the folder does not exist.
  EXPECT_FALSE(Files::WriteAtomic((root_ / "no/such/folder/save.json").string(), "x"));
}

TEST_F(FilesTest, WriteKilledBeforeTheRenameKeepsTheOldFileAndIsCleanedUpLater) {
  const std::string target = (root_ / "save.json").string();
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  std::string temp;
  // The hook is given the temp file's path at each step, so the path kept is the one in use when
  // the write stops at the rename.
  detail::SetAtomicWriteHook([&temp](AtomicWriteStep step, std::string_view path) {
    temp = path;
    return step == AtomicWriteStep::Rename ? AtomicWriteFault::Crash : AtomicWriteFault::None;
  });
  EXPECT_FALSE(Files::WriteAtomic(target, "new but never renamed"));
  detail::SetAtomicWriteHook({});

  // What a kill at that point leaves: the old file and a complete temp file beside it.
  EXPECT_EQ(Files::ReadText(target), "old");
  ASSERT_TRUE(fs::exists(temp));
  // The temp file must lie in the target's folder, because a rename replaces a file in one step
  // only within the same file system.
  EXPECT_EQ(fs::path(temp).parent_path(), root_);
  EXPECT_EQ(Files::ReadText(temp), "new but never renamed");
  // The ordinary listing hides the leftover, so callers see only finished files.
  EXPECT_EQ(Files::ListDir(root_.string()), (std::vector<std::string>{"save.json", "secret.json"}));

  // The next write of the same file removes the leftover.
  ASSERT_TRUE(Files::WriteAtomic(target, "newer"));
  EXPECT_EQ(Files::ReadText(target), "newer");
  EXPECT_FALSE(fs::exists(temp));
}

// The leftovers are found however many entries the folder holds: far more than one read of the
// folder returns at a time.
TEST_F(FilesTest, LeftoversAreRemovedFromAFolderOfManyEntries) {
  const std::string target = (root_ / "save.json").string();
  for (int i = 0; i < 600; ++i) WriteFile(root_ / ("kept-file-with-a-long-name-" + std::to_string(i)), "");
  // Two leftovers of the file about to be written, with different numbers at the end, and one of
  // another file. The target's name is part of the match, so the third must survive.
  for (const char* name : {".save.json.tmp-1-1", ".save.json.tmp-22-333", ".other.json.tmp-1-1"})
    WriteFile(root_ / name, "left by a killed write");
  WriteFile(root_ / "zz-last", "");

  ASSERT_TRUE(Files::WriteAtomic(target, "new"));
  const std::vector<std::string> entries = RawEntries(root_);
  // The 600, another file's leftover, the last one, "assets", "secret.json" and "save.json".
  EXPECT_EQ(entries.size(), 605u);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), ".other.json.tmp-1-1"), 1);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const std::string& e) { return e.starts_with(".save.json.tmp-"); }),
            0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "zz-last"), 1);
}

TEST_F(FilesTest, FolderHelpers) {
  const fs::path dir = root_ / "a/b/c";
  EXPECT_TRUE(Files::MakeDirs(dir.string()));
  EXPECT_TRUE(Files::MakeDirs(dir.string()));  // already there
  EXPECT_TRUE(Files::Exists(dir.string()));
  WriteFile(dir / "zeta.txt", "z");
  WriteFile(dir / "alpha.txt", "a");
  fs::create_directory(dir / "sub");
  // Sorted by name although zeta was written first, and without the subfolder.
  EXPECT_EQ(Files::ListDir(dir.string()), (std::vector<std::string>{"alpha.txt", "zeta.txt"}));
  EXPECT_TRUE(Files::ListDir((root_ / "none").string()).empty());
  EXPECT_FALSE(Files::ReadText(dir.string()));  // a folder reads as absent
  EXPECT_TRUE(Files::Remove((dir / "zeta.txt").string()));
  // The result tells whether something was deleted, so a second removal gives false.
  EXPECT_FALSE(Files::Remove((dir / "zeta.txt").string()));
  EXPECT_FALSE(Files::Exists((dir / "zeta.txt").string()));
  EXPECT_FALSE(Files::MakeDirs((dir / "alpha.txt").string()));  // a file is in the way
}

}  // namespace
}  // namespace ostrel::test
