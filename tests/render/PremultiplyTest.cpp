// The upload's premultiplication: every colour with every alpha, in each of the three colour
// places, rounds as (c * a + 127) / 255 and keeps the alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Premultiply.h"

namespace ostrel::render {
namespace {

TEST(PremultiplyTest, EveryColourAndAlphaRoundsToNearestInEveryChannel) {
  std::vector<uint8_t> src, dst;
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned c = 0; c < 256; ++c)
      src.insert(src.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5A), uint8_t(a)});
  dst.assign(src.size(), 0xEE);
  PremultiplyRgba(src.data(), dst.data(), src.size());
  int wrong = 0;
  for (size_t i = 0; i < src.size(); i += 4) {
    const unsigned a = src[i + 3];
    for (size_t k = 0; k < 3; ++k)
      if (dst[i + k] != (src[i + k] * a + 127) / 255 && ++wrong < 5)
        ADD_FAILURE() << "channel " << k << ": " << int(src[i + k]) << " at alpha " << a << " gave "
                      << int(dst[i + k]);
    if (dst[i + 3] != a && ++wrong < 5) ADD_FAILURE() << "alpha " << a << " became " << int(dst[i + 3]);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ostrel::render
