#pragma once
// Engine-internal: one running copy of the game per data folder. An advisory lock on a file in
// the folder, held while this object lives; the system drops it when the process ends in any way,
// so a crashed copy never blocks the next start.
#include <string>

namespace ostrel {

class DataFolderLock {
 public:
  enum class Result {
    Held,        // this process has the folder
    InUse,       // another process holds it
    Unavailable  // no lock file can be had (an unwritable folder): nothing can be saved to race
  };
  static constexpr const char* kFileName = "ostrel.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Main thread, before anything in `folder` is read or written. Never waits; the lock file's
  // content is never written.
  Result Take(const std::string& folder);

 private:
  int fd_ = -1;
};

}  // namespace ostrel
