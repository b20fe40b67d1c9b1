// Pictures left to be painted when first used: the paint must run exactly once, before anything
// sees the pixels, and never over pixels that replaced it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Texture.h"

namespace ostrel::test {
namespace {
constexpr glm::u8vec4 kRed{255, 0, 0, 255};

// A 4 x 4 texture whose pending paint fills it red and counts its runs.
struct PendingRed {
  Texture texture{4, 4};
  int runs = 0;
  PendingRed() {
    texture.PaintOnFirstUse([this](Texture& t) {
      ++runs;
      for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, kRed);
    });
  }
};
}  // namespace

TEST(TexturePaint, RunsOnceOnTheFirstReadOrEditWhicheverComesFirst) {
  const std::function<void(Texture&)> firstUses[] = {
      [](Texture& t) { (void)t.pixels(); },
      [](Texture& t) { (void)t.GetPixel(1, 1); },
      [](Texture& t) { t.EditPixels(); },
      [](Texture& t) {
        t.SetPixel(0, 0, {0, 0, 255, 255});
      },
  };
  for (size_t i = 0; i < std::size(firstUses); ++i) {
    SCOPED_TRACE(i);
    PendingRed p;
    EXPECT_EQ(p.runs, 0);
    EXPECT_FALSE(p.texture.painted());
    EXPECT_EQ(p.texture.width(), 4);  // the size is known without painting
    const uint64_t before = p.texture.version();
    firstUses[i](p.texture);
    EXPECT_EQ(p.runs, 1);
    EXPECT_TRUE(p.texture.painted());
    EXPECT_GT(p.texture.version(), before);  // an upload made before the paint is redone
    EXPECT_EQ(p.texture.GetPixel(3, 3), kRed);
    (void)p.texture.pixels();
    EXPECT_EQ(p.runs, 1);
  }
  // An edit made as the first use lands over the paint, not under it.
  PendingRed p;
  p.texture.SetPixel(0, 0, {0, 0, 255, 255});
  EXPECT_EQ(p.texture.GetPixel(0, 0), glm::u8vec4(0, 0, 255, 255));
}

// The fill colour is laid down when the pixels are first needed, under the paint, and a reset
// replaces every earlier pixel.
TEST(TexturePaint, ThePaintLandsOnTheFillColourAndAResetClearsEarlierPixels) {
  const glm::u8vec4 fill{1, 2, 3, 4};
  Texture t(3, 2, fill);
  t.PaintOnFirstUse([](Texture& x) { x.SetPixel(0, 0, kRed); });
  EXPECT_EQ(t.pixels().size(), 3u * 2 * 4);
  EXPECT_EQ(t.GetPixel(0, 0), kRed);
  EXPECT_EQ(t.GetPixel(2, 1), fill);
  t.Reset(3, 2);
  EXPECT_EQ(t.GetPixel(0, 0), glm::u8vec4(0, 0, 0, 0));
  t.Reset(1, 1, fill);
  EXPECT_EQ(t.pixels().size(), 4u);
  EXPECT_EQ(t.GetPixel(0, 0), fill);
}

TEST(TexturePaint, ReplacedPixelsDropThePaintButAFailedReplacementKeepsIt) {
  PendingRed reset;
  reset.texture.Reset(2, 2, {0, 255, 0, 255});
  EXPECT_EQ(reset.texture.GetPixel(1, 1), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(reset.runs, 0);

  PendingRed set;
  const uint8_t blue[4] = {0, 0, 255, 255};
  ASSERT_TRUE(set.texture.SetPixels(1, 1, blue));
  EXPECT_EQ(set.texture.GetPixel(0, 0), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(set.runs, 0);

  PendingRed refused;
  EXPECT_FALSE(refused.texture.SetPixels(2, 2, blue));  // wrong length: pixels unchanged
  EXPECT_FALSE(refused.texture.LoadImage(blue));        // not a picture
  EXPECT_EQ(refused.texture.GetPixel(0, 0), kRed);
  EXPECT_EQ(refused.runs, 1);
}

}  // namespace ostrel::test
