/*
 * Runs each download as a routine that drops a mismatched copy, fetches the file and calls the
 * task back on success. Two static lists carry the state: _downloadTasks blocks a second start of
 * the same task object, while _transfers holds a task only during the wait and answers
 * IsDownloading. A failed task leaves _transfers but stays in _downloadTasks, so trying again
 * takes a new task object.
 */
#include "promotion/DownLoadManager.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Http.h"
#include "promotion/Utils.h"

using namespace ostrel;

namespace GameCenter::Util {

Ref<DownLoadManager> DownLoadManager::_instance;
std::vector<std::shared_ptr<DownloadTask>> DownLoadManager::_downloadTasks;
std::vector<std::shared_ptr<DownloadTask>> DownLoadManager::_transfers;

namespace {
// Marks a task's transfer as under way for as long as its routine waits on it.
struct TransferMark {
  std::vector<std::shared_ptr<DownloadTask>>& list;
  std::shared_ptr<DownloadTask> task;
  TransferMark(std::vector<std::shared_ptr<DownloadTask>>& l, std::shared_ptr<DownloadTask> t)
      : list(l), task(std::move(t)) {
    list.push_back(task);
  }
  // Also runs if the routine is destroyed while it waits, so no finished transfer stays listed.
  ~TransferMark() { std::erase(list, task); }
};
}  // namespace

DownLoadManager& DownLoadManager::GetInstance() {
  if (!_instance) {
    SceneObject& object = SceneObject::Create("DownLoadManager");
    MarkPersistent(object);
    _instance = &object.AddComponent<DownLoadManager>();
  }
  return *_instance;
}

void DownLoadManager::DownLoadFile(std::shared_ptr<DownloadTask> task) {
  if (task) StartRoutine(*this, C_DownloadFile(std::move(task)));
}

bool DownLoadManager::IsDownloading(std::string_view filePath) {
  return std::any_of(_transfers.begin(), _transfers.end(),
                     [filePath](const std::shared_ptr<DownloadTask>& t) { return t->filePath == filePath; });
}

bool DownLoadManager::FileExists(std::string_view path, std::string_view md5) {
  return Files::Exists(path) && Utils::CalculateMD5Hash(path) == md5;
}

// The by-value pointer lives in the routine's frame and keeps the task alive across the wait, even
// if the caller drops its own.
Routine DownLoadManager::C_DownloadFile(std::shared_ptr<DownloadTask> task) {
  if (std::find(_downloadTasks.begin(), _downloadTasks.end(), task) != _downloadTasks.end()) co_return;
  _downloadTasks.push_back(task);
  // A mismatched copy goes before the request is made, so a failed transfer cannot leave it
  // behind.
  if (Files::Exists(task->filePath) && Utils::CalculateMD5Hash(task->filePath) != task->md5)
    Files::Remove(task->filePath);

  // Written beside the target and renamed over it only when complete.
  HttpHandle request = Http::GetFile(task->url, task->filePath);
  {
    // The inner scope ends the mark before the callback, so IsDownloading no longer counts this
    // task there.
    TransferMark mark(_transfers, task);
    co_await WaitForRequest(request);
  }

  if (!request->Succeeded()) {
    Utils::LogError("download of " + task->url + " failed: " + request->error());
    co_return;
  }
  if (task->OnDownloadCompelete) task->OnDownloadCompelete(*task);
  std::erase(_downloadTasks, task);
}

void DownLoadManager::Describe(FieldWriter& out) const {
  out.List("_downloadTasks", _downloadTasks, [](FieldWriter& w, const std::shared_ptr<DownloadTask>& t) {
    w.Field("filePath", Json(t->filePath));
    w.Field("url", Json(t->url));
    w.Field("md5", Json(t->md5));
  });
}

}  // namespace GameCenter::Util
