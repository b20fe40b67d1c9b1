// File storage over the data folder: line files, copying from the package, and names that must
// stay inside the data folder.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/AndroidFileHelper.h"

namespace ostrel::test {
namespace {

using AndroidFileHelperTest = DataFixture;

// The first read must leave an empty file behind, and the second read then finds it, so a missing
// file and an empty one both give no lines.
TEST_F(AndroidFileHelperTest, ReadingAMissingLineFileCreatesItEmpty) {
  EXPECT_TRUE(AndroidFileHelper::ReadFileLinesOrCreat("a.txt").empty());
  EXPECT_EQ(ReadData("a.txt"), "");
  EXPECT_TRUE(AndroidFileHelper::ReadFileLinesOrCreat("a.txt").empty());
}

TEST_F(AndroidFileHelperTest, LinesAreWrittenEachWithALineFeedAndNoByteOrderMark) {
  ASSERT_TRUE(AndroidFileHelper::WriteFileLines("locks.txt", {"True", "False"}));
  std::string bytes = *ReadData("locks.txt");
  EXPECT_EQ(bytes, "True\nFalse\n");
  // "True" and "False" take 4 and 5 bytes and each line feed one more, 11 in all. A byte order
  // mark would add three.
  EXPECT_EQ(bytes.size(), 11u);
  EXPECT_EQ(AndroidFileHelper::ReadFileLinesOrCreat("locks.txt"),
            (std::vector<std::string>{"True", "False"}));
}

TEST_F(AndroidFileHelperTest, LinesSplitAtAnyLineEndWithoutATrailingEmptyLine) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so "\n" is one empty line and "a\nb\n" is
  // two lines. "\r\n" counts as a single end: in "a\n\r\nb" the first feed closes "a", the pair
  // closes an empty line, and "b" needs no end at all.
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AndroidFileHelper::SplitLines(c.text), c.lines) << c.text;
}

TEST_F(AndroidFileHelperTest, CreatingOrEmptyingLeavesAnExistingFileUntouched) {
  WriteData("kept.txt", "content");
  AndroidFileHelper::CreateFileInPersistentData("kept.txt");
  // Despite its name, EmptyFile does not clear a file that already has content.
  AndroidFileHelper::EmptyFile("kept.txt");
  EXPECT_EQ(ReadData("kept.txt"), "content");
  EXPECT_EQ(AndroidFileHelper::ReadFileOrCreat("kept.txt"), "content");
}

TEST_F(AndroidFileHelperTest, DeletingAMissingFileDoesNothing) {
  WriteData("other.txt", "x");
  LogCapture log = CaptureLog([] { AndroidFileHelper::DeleteFile("missing.txt"); });
  EXPECT_EQ(log.problems, 0);
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"other.txt"}));
  AndroidFileHelper::DeleteFile("other.txt");
  EXPECT_FALSE(AndroidFileHelper::JudgeFileExists("other.txt"));
}

TEST_F(AndroidFileHelperTest, CopyingFromThePackageReplacesTheFileWithTheAssetBytes) {
  // The length is given because the text holds a zero byte, where a plain C string would stop: 3
  // bytes of mark, 2 braces, the zero and 0xff make 7. The copy must carry them over without
  // treating them as text.
  const std::string bytes("\xEF\xBB\xBF{}\0\xff", 7);
  WriteAsset("StreamingAssets/map.txt", bytes);
  WriteData("map.txt", "old");
  LogCapture log = CaptureLog([] { AndroidFileHelper::CopyFileFromStreamingAsset("map.txt"); });
  EXPECT_EQ(ReadData("map.txt"), bytes);
  EXPECT_NE(log.text.find("Copy File To:" + DataPath("map.txt")), std::string::npos) << log.text;
}

TEST_F(AndroidFileHelperTest, CopyingAnAssetThatIsNotInThePackageWritesNothing) {
  WriteData("kept.txt", "mine");
  LogCapture log = CaptureLog([] {
    AndroidFileHelper::CopyFileFromStreamingAsset("kept.txt");
    AndroidFileHelper::CopyFileFromStreamingAsset("absent.txt");
  });
  // The message appears although neither call wrote anything, so it does not prove that a copy was
  // made.
  EXPECT_NE(log.text.find("Copy File To:"), std::string::npos);
  EXPECT_EQ(ReadData("kept.txt"), "mine");
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"kept.txt"}));
}

TEST_F(AndroidFileHelperTest, ReadingOrCopyingFetchesAMissingFileFromThePackage) {
  WriteAsset("StreamingAssets/list.txt", "x\ny\n");
  CaptureLog([&] {
    EXPECT_EQ(AndroidFileHelper::ReadFileLinesOrCopy("list.txt"), (std::vector<std::string>{"x", "y"}));
    // Once the data folder has its own version, that one wins and the package is not copied over
    // it.
    WriteData("list.txt", "mine");
    EXPECT_EQ(AndroidFileHelper::ReadFileOrCopy("list.txt"), "mine");
  });
  EXPECT_EQ(AndroidFileHelper::ReadFileFromStreamingAsset("list.txt"), "x\ny\n");
  // Unlike SplitLines, this reader keeps the empty piece after the last feed, so "x\ny\n" gives
  // three entries.
  EXPECT_EQ(AndroidFileHelper::ReadFileLinesFromStreamingAsset("list.txt"),
            (std::vector<std::string>{"x", "y", ""}));
  // A missing asset gives a text that names it, not an empty string, so callers cannot detect
  // absence by testing for emptiness.
  EXPECT_NE(AndroidFileHelper::ReadFileFromStreamingAsset("absent.txt").find("absent.txt"),
            std::string::npos);
}

TEST_F(AndroidFileHelperTest, NamesWithAFolderPartAreRefused) {
  LogCapture log = CaptureLog([] {
    for (const char* name : {"../escape.txt", "sub/file.txt", "/tmp/abs.txt", "..", ""}) {
      EXPECT_FALSE(AndroidFileHelper::WriteFile(name, "x")) << name;
      EXPECT_FALSE(AndroidFileHelper::JudgeFileExists(name)) << name;
      AndroidFileHelper::CopyFileFromStreamingAsset(name);
      AndroidFileHelper::DeleteFile(name);
    }
  });
  EXPECT_GT(log.problems, 0);
  EXPECT_TRUE(DataEntries().empty());
  // "../escape.txt" would land one level above the data folder, where DataEntries does not look,
  // so that place is checked separately.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir()).parent_path() / "escape.txt"));
}

}  // namespace
}  // namespace ostrel::test
