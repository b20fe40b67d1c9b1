// The engine's own MD5 (the browser build's, which has no OpenSSL) against the published test
// vectors and against OpenSSL's digest, fed in pieces that straddle the 64-byte blocks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Md5.h"
#include "platform/Hash.h"

namespace ostrel::test {
namespace {

std::string Digest(std::string_view bytes, size_t piece) {
  Md5 md5;
  for (size_t at = 0; at < bytes.size(); at += piece) md5.Update(bytes.substr(at, piece));
  return md5.FinishHex();
}

TEST(Md5, PublishedVectors) {
  struct Case {
    std::string input, md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(c.input, 1000), c.md5) << '"' << c.input << '"';
}

TEST(Md5, MatchesOpenSslAtEveryLengthAroundTheBlockEdgesInAnyPieces) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
  for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
    const std::string_view input(bytes.data(), length);
    const std::string expected = Hash::Md5Hex(input);
    for (size_t piece : {1u, 7u, 64u, 1000u})
      EXPECT_EQ(Digest(input, piece), expected) << length << " / " << piece;
  }
}

}  // namespace
}  // namespace ostrel::test
