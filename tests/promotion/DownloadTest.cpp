// Downloads of promotion files against a loopback server, and the MD5 test of a stored copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Files.h"
#include "platform/Scenes.h"
#include "promotion/DownLoadManager.h"
#include "promotion/PromotionWorld.h"
#include "promotion/Utils.h"

namespace ostrel::test {
namespace {

using GameCenter::Util::DownLoadManager;
using GameCenter::Util::DownloadTask;
using GameCenter::Util::Utils;

// Serves one file from the loopback server and aims each task at the same target path, so the
// tests differ in the task object, the checksum and what already lies at the target.
class DownloadTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    LoadScene([] {});
    Serve("/file.bin", "fresh content");
    target_ = Files::DataPath("file.bin");
  }
  // The callback keeps the bare pointer, so the counter must outlive the download; null means that
  // nobody counts.
  std::shared_ptr<DownloadTask> Task(std::string md5, int* completions = nullptr) {
    return std::make_shared<DownloadTask>(target_, BaseUrl() + "/file.bin", std::move(md5),
                                          [completions](DownloadTask&) {
                                            if (completions) ++*completions;
                                          });
  }
  // Asks by target path and is also true before a download starts, so waiting on it works only
  // because DownLoadFile marks the path as busy before it returns.
  bool Idle() { return !DownLoadManager::IsDownloading(target_); }
  std::string target_;
};

TEST_F(DownloadTest, SameTaskObjectDownloadsOnceANewOneAgain) {
  int completions = 0;
  auto task = Task("", &completions);
  DownLoadManager& manager = DownLoadManager::GetInstance();
  manager.DownLoadFile(task);
  // The repeat comes while the first download is still running and must add neither a request nor
  // a completion.
  manager.DownLoadFile(task);
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(Hits("/file.bin"), 1);
  EXPECT_EQ(completions, 1);

  // Same address and target but a new object, so it is fetched again.
  manager.DownLoadFile(Task("", &completions));
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(Hits("/file.bin"), 2);
  EXPECT_EQ(*Files::ReadText(target_), "fresh content");
}

TEST_F(DownloadTest, ExistingCopyIsDeletedFirstUnlessItMatches) {
  struct Case {
    const char* name;
    std::string md5;
    bool keptUntilFetched;
  };
  for (const Case& c : {Case{"empty md5", "", false}, Case{"other md5", Md5("x"), false},
                        Case{"uppercase md5", "D41D8CD98F00B204E9800998ECF8427E", false},
                        Case{"matching md5", Md5("old content"), true}}) {
    // Written anew for each case, because the case before left the fresh content there.
    WriteFile(target_, "old content");
    DownLoadManager::GetInstance().DownLoadFile(Task(c.md5));
    // Looked at before any frame is stepped, so the deletion has to happen inside DownLoadFile
    // itself.
    EXPECT_EQ(Files::Exists(target_), c.keptUntilFetched) << c.name;
    ASSERT_TRUE(StepUntil([&] { return Idle(); })) << c.name;
    // The download runs in every case and replaces the copy.
    EXPECT_EQ(*Files::ReadText(target_), "fresh content") << c.name;
  }
}

TEST_F(DownloadTest, FailedDownloadKeepsItsTaskAndCallsNothing) {
  int completions = 0;
  auto task = std::make_shared<DownloadTask>(target_, BaseUrl() + "/missing", "",
                                             [&](DownloadTask&) { ++completions; });
  Log::SetMuted(true);
  DownLoadManager::GetInstance().DownLoadFile(task);
  StepUntil([&] { return Hits("/missing") > 0; });
  // The server counts the request before the client has handled the answer; these frames give the
  // failure time to arrive.
  Step(5);
  Log::SetMuted(false);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Files::Exists(target_));
  const auto& kept = DownLoadManager::DownloadTasks();
  // Compares pointers, so it must be this very task and not an equal one.
  EXPECT_NE(std::find(kept.begin(), kept.end(), task), kept.end());
}

TEST_F(DownloadTest, ManagerLivesOnItsOwnObjectAcrossSceneLoads) {
  DownLoadManager& manager = DownLoadManager::GetInstance();
  LoadScene([] {}, "Other");
  // The same address shows that the scene load neither destroyed the manager nor made a second
  // one.
  EXPECT_EQ(&DownLoadManager::GetInstance(), &manager);
  EXPECT_EQ(manager.gameObject().name(), "DownLoadManager");
}

TEST_F(DownloadTest, FileExistsNeedsTheExactLowercaseMd5) {
  WriteFile(target_, "abc");
  EXPECT_EQ(Utils::CalculateMD5Hash(target_), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(DownLoadManager::FileExists(target_, "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(DownLoadManager::FileExists(target_, "900150983CD24FB0D6963F7D28E17F72"));
  // An empty checksum matches nothing; it does not mean that any content will do.
  EXPECT_FALSE(DownLoadManager::FileExists(target_, ""));
  Log::SetMuted(true);
  // An absent file must not pass for an empty one, even when the checksum is that of empty
  // content.
  EXPECT_FALSE(DownLoadManager::FileExists(Files::DataPath("absent"), Md5("")));
  Log::SetMuted(false);
}

}  // namespace
}  // namespace ostrel::test
