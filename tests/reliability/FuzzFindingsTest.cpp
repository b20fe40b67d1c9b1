// Inputs the fuzz targets found, kept so that the readers stay fixed: each reads as absent or as a
// safe default instead of throwing, overflowing or allocating what the input claims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/render/PngWriter.h"
#include "platform/App.h"
#include "platform/Texture.h"
#include "promotion/InvariantTime.h"

namespace ostrel::test {
namespace {

TEST(FuzzFindingsTest, ScriptNumbersMustBeWholeWordsInRange) {
  using namespace std::string_literals;
  // A NUL byte ended the number early; the rest overflowed the conversions of the runner.
  for (const std::string& script : {"wait \0\x01"s, "frames 1e10"s, "frames 99999999999"s, "tap 1e300 0"s,
                                    "move 0 -1e39"s, "screen 3e9 10"s, "frame-time 1e39"s}) {
    ScriptParse parse = ParseScript(script);
    EXPECT_TRUE(parse.actions.empty()) << script;
    EXPECT_NE(parse.error.find("line 1"), std::string::npos) << script;
  }
  EXPECT_EQ(ParseScript("frames 1e3").actions.size(), 1u);  // still a number, and a thousand frames
}

TEST(FuzzFindingsTest, StoredTimesOutsideTheClockReadAsAbsent) {
  using GameCenter::Splash::InvariantTime;
  for (const char* text : {"12/31/3024 23:59:00", "01/01/9999 00:00:00", "01/01/0001 00:00:00"})
    EXPECT_FALSE(InvariantTime::Parse(text)) << text;
  EXPECT_TRUE(InvariantTime::Parse("12/31/2199 23:59:00"));
}

TEST(FuzzFindingsTest, PicturesAreRefusedBeforeTheDecoderTrustsThem) {
  std::vector<uint8_t> png = render::EncodePng(2, 2, std::vector<uint8_t>(16, 90));
  ASSERT_TRUE(Texture::FromImageBytes(png));

  // The first chunk (IHDR) claims two gigabytes more than there are.
  std::vector<uint8_t> claims = png;
  claims[8] = 0x7f;
  // A JPEG whose Huffman table counts 16 x 17 = 272 symbols; stb writes past its 257.
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
  jpeg.insert(jpeg.end(), 16, 17);
  jpeg.insert(jpeg.end(), 272, 0);
  // A valid PNG header of 5000 x 5000: over the cap, so never decoded.
  std::vector<uint8_t> huge = render::EncodePng(1, 1, std::vector<uint8_t>(4, 0));
  for (int i : {16, 20}) {
    huge[i + 2] = 5000 >> 8;
    huge[i + 3] = 5000 & 0xff;
  }
  Log::SetMuted(true);
  EXPECT_FALSE(Texture::FromImageBytes(claims));
  EXPECT_FALSE(Texture::FromImageBytes(jpeg));
  EXPECT_FALSE(Texture::FromImageBytes(huge));
  Log::SetMuted(false);
}

}  // namespace
}  // namespace ostrel::test
