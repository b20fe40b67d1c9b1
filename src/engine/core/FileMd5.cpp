// File hashes kept per file version, with one background thread for the ones asked ahead.
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Hash.h"

namespace ostrel {
namespace {

// Stands for a file's contents without reading them: while size, inode and modification time all
// match, a kept hash counts as current. Replacing a file by renaming another over it normally
// shows up as a new inode.
struct Version {
  uint64_t size = 0, inode = 0;
  int64_t seconds = 0, nanoseconds = 0;
  bool operator==(const Version&) const = default;
};

std::optional<Version> VersionOf(const std::string& path) {
  struct stat st {};
  // Missing files and anything but a regular file, such as a directory, have no version, so they
  // are neither queued nor read.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Version{static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_ino), st.st_mtim.tv_sec,
                 st.st_mtim.tv_nsec};
}

class Hasher {
 public:
  static Hasher& Get() {
    static Hasher hasher;
    return hasher;
  }
  ~Hasher() {
    {
      // Set under the mutex, so the worker cannot test its wait condition, miss the flag and then
      // sleep through the notify. A hash under way is waited for by the join; paths still queued
      // are dropped.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Three answers: nullopt while the hash is pending, an empty string when there is no regular
  // file or it could not be read, otherwise the hash.
  std::optional<std::string> Known(const std::string& path) {
    const std::optional<Version> version = VersionOf(path);
    if (!version) return std::string();
    {
      std::lock_guard lock(mutex_);
      Entry& entry = entries_[path];
      // A new map entry has neither hash nor queued mark, so it falls through and is queued. One
      // already queued for this version returns its unset hash, which keeps repeated polling from
      // queueing it twice.
      if (entry.version == *version && (entry.md5 || entry.queued)) return entry.md5;
      entry = Entry{*version, std::nullopt, true};
#ifndef __EMSCRIPTEN__
      queue_.emplace_back(path, *version);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      wake_.notify_one();
#endif
    }
#ifdef __EMSCRIPTEN__
    // No threads in the browser: hashed here, and known from the next call on, as it is once the
    // background thread has got to it.
    HashOne(path, *version);
#endif
    return std::nullopt;
  }

  // Hashes on the calling thread instead of waiting for the queue.
  std::string Now(const std::string& path) {
    const std::optional<Version> version = VersionOf(path);
    if (!version) return {};
    {
      std::lock_guard lock(mutex_);
      auto it = entries_.find(path);
      if (it != entries_.end() && it->second.version == *version && it->second.md5) return *it->second.md5;
    }
    std::string md5 = Hash::Md5HexOfFile(path).value_or("");
    // A file that changed during the read still has its hash returned, but not kept, since it may
    // belong to neither version.
    if (VersionOf(path) == version) {
      std::lock_guard lock(mutex_);
      entries_[path] = Entry{*version, md5, false};
    }
    return md5;
  }

 private:
  struct Entry {
    Version version;
    std::optional<std::string> md5;
    bool queued = false;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      auto [path, version] = std::move(queue_.front());
      queue_.pop_front();
      // Hashing runs unlocked, so callers of Known and Now do not wait behind a large file.
      lock.unlock();
      HashOne(path, version);
      lock.lock();
    }
  }

  // Without the lock held.
  void HashOne(const std::string& path, const Version& version) {
    const std::string md5 = Hash::Md5HexOfFile(path).value_or("");
    // Hashed against the version seen before reading: a change meanwhile is a new version.
    const bool same = VersionOf(path) == std::optional<Version>(version);
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[path];
    // If the entry moved on to a newer version meanwhile, this result is dropped. If the file
    // changed but the entry did not, the entry is emptied, so the next Known queues it again.
    if (entry.version == version) entry = same ? Entry{version, md5, false} : Entry{};
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, Version>> queue_;
  std::map<std::string, Entry> entries_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

std::optional<std::string> FileMd5::Known(std::string_view path) {
  return Hasher::Get().Known(std::string(path));
}

std::string FileMd5::Now(std::string_view path) {
  return Hasher::Get().Now(std::string(path));
}

}  // namespace ostrel
