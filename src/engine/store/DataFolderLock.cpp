#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ostrel {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder) {
  if (fd_ >= 0) return Result::Held;
  const std::string path = folder + "/" + kFileName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder with the file
  if (fd < 0) return Result::Unavailable;
  // Close-on-exec: a program the game starts (xdg-open) must not keep the folder locked.
  int rc;
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Result::InUse : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace ostrel
