#pragma once
// Engine-internal: MD5 written out (RFC 1321), for builds without OpenSSL (the browser). Feed the
// bytes in any pieces, then take the digest once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

class Md5 {
 public:
  Md5();
  void Update(std::string_view bytes);
  // The digest of everything fed so far; the object is spent afterwards.
  std::array<uint8_t, 16> Finish();
  // Finish as 32 lowercase hexadecimal digits.
  std::string FinishHex();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 4> state_;
  std::array<uint8_t, 64> buffer_{};
  uint64_t length_ = 0;  // bytes fed
};

}  // namespace ostrel
