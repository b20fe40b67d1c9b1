#pragma once
// Fetches promotion pictures and videos into the data folder, one routine per task on a persistent
// object "DownLoadManager". A finished download is not checked here: callers test the file with
// FileExists before they show or play it.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "platform/Scene.h"
#include "promotion/DownloadTask.h"

namespace GameCenter::Util {

class DownLoadManager : public ostrel::Component {
 public:
  // The live manager, created on its own persistent object on first use.
  static DownLoadManager& GetInstance();
  // Starts `task` unless this very task object is already running (or failed and kept).
  void DownLoadFile(std::shared_ptr<DownloadTask> task);
  // True exactly when a file is at `path` and its MD5 is `md5` (exact, so uppercase never matches).
  static bool FileExists(std::string_view path, std::string_view md5);
  // Tasks in progress, and failed ones (they stay, without a callback).
  static const std::vector<std::shared_ptr<DownloadTask>>& DownloadTasks() { return _downloadTasks; }
  // True while a transfer into `filePath` is under way (failed ones no longer count).
  static bool IsDownloading(std::string_view filePath);

  std::string_view TypeName() const override { return "DownLoadManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

 private:
  ostrel::Routine C_DownloadFile(std::shared_ptr<DownloadTask> task);

  static ostrel::Ref<DownLoadManager> _instance;
  static std::vector<std::shared_ptr<DownloadTask>> _downloadTasks;
  static std::vector<std::shared_ptr<DownloadTask>> _transfers;
};

}  // namespace GameCenter::Util
