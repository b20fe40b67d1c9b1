/*
 * Appends lines to a file and counts its bytes in size_, rotating when the cap would be passed; a
 * null file_ means closed, and Write then does nothing.
 */
#include "engine/core/LogFile.h"

#include <filesystem>
#include <system_error>

namespace ostrel {

namespace fs = std::filesystem;

bool LogFile::Open(std::string path, size_t capBytes, int keep) {
  Close();
  path_ = std::move(path);
  cap_ = capBytes;
  keep_ = keep;
  std::error_code ec;
  const auto existing = fs::file_size(path_, ec);
  size_ = ec ? 0 : static_cast<size_t>(existing);
  if (size_ >= cap_)
    Rotate();
  else
    file_ = std::fopen(path_.c_str(), "a");
  return file_ != nullptr;
}

void LogFile::Write(std::string_view line) {
  if (!file_) return;
  // The 1 is the newline: with a cap of 100 and 95 bytes held, a 5-byte line makes 101 and
  // rotates. An empty file takes even an oversized line.
  if (size_ > 0 && size_ + line.size() + 1 > cap_) {
    Rotate();
    if (!file_) return;
  }
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                  std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;  // flushed each line: a crash keeps what led to it
  if (!ok) {
    Close();
    return;
  }
  size_ += line.size() + 1;
}

void LogFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// ostrel.log -> ostrel.log.1 -> ... -> ostrel.log.KEEP; the oldest falls off.
void LogFile::Rotate() {
  Close();
  std::error_code ec;
  if (keep_ > 0) {
    fs::remove(path_ + "." + std::to_string(keep_), ec);
    // Goes from the oldest down so no rename overwrites a file not yet moved: with keep_ 3, .2
    // becomes .3, then .1 becomes .2.
    for (int i = keep_ - 1; i >= 1; --i)
      fs::rename(path_ + "." + std::to_string(i), path_ + "." + std::to_string(i + 1), ec);
    fs::rename(path_, path_ + ".1", ec);
  } else {
    fs::remove(path_, ec);
  }
  file_ = std::fopen(path_.c_str(), "w");
  size_ = 0;
}

}  // namespace ostrel
