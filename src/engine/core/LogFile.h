#pragma once
// The log file beside the saves: warnings and errors of each session, so a player who started the
// game from a menu still has them. Rotated at a size cap, the last few files kept
// (ostrel.log.1 the newest of the old ones). Engine-internal; the Log facade serialises calls.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace ostrel {

class LogFile {
 public:
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile() { Close(); }

  // Opens PATH for appending, rotating first when it is already at the cap. False when the file
  // cannot be opened: the log file then stays off for the session (no retry, nothing said, since
  // the data folder's own fault is reported where it is found).
  bool Open(std::string path, size_t capBytes, int keep);
  // Appends one line. A failed write closes the file for the rest of the session.
  void Write(std::string_view line);
  void Close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  void Rotate();

  std::string path_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  size_t cap_ = 0;
  int keep_ = 0;
};

}  // namespace ostrel
