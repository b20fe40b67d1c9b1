#pragma once
// Content hashes for verifying downloads. Any thread.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

struct Hash {
  // MD5 of the bytes as 32 lowercase hexadecimal digits.
  static std::string Md5Hex(std::string_view bytes);
  // MD5 of a file's whole content, read in pieces; absent (with a warning) when it cannot be read.
  static std::optional<std::string> Md5HexOfFile(std::string_view path);
};

// MD5 of files, worked out once per version of a file (its size, modification time and inode)
// and kept for the process. Any thread. A missing or unreadable file hashes to "" (so it never
// matches).
struct FileMd5 {
  // The MD5 of the file as it is now when it is already known; otherwise absent, and a background
  // thread hashes it (once), so a later call knows it.
  static std::optional<std::string> Known(std::string_view path);
  // The MD5 of the file as it is now: the known one, or worked out here and kept.
  static std::string Now(std::string_view path);
};

}  // namespace ostrel
