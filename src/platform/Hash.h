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

}  // namespace ostrel
