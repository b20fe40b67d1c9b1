#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/PngWriter.h"
#include "platform/SpritePainter.h"

namespace ostrel::test {
namespace {
int Alpha(const Texture& t, int x, int y) {
  return t.GetPixel(x, y).a;
}
const glm::vec4 kRed(1, 0, 0, 1);
}  // namespace

TEST(SpritePainter, StarIsSolidAtItsCentreAndTipsAndEmptyBetweenTips) {
  Texture t(64, 64);
  SpritePainter(t).FillStar({32, 32}, 30, 12, 5, kRed);
  EXPECT_EQ(t.GetPixel(32, 32), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(Alpha(t, 32, 5), 255);  // just inside the upper tip
  EXPECT_EQ(Alpha(t, 32, 0), 0);    // above the tip
  // Straight down lies between the two lower tips, beyond the inner radius.
  EXPECT_EQ(Alpha(t, 32, 32 + 20), 0);
  EXPECT_EQ(Alpha(t, 2, 2), 0);
}

TEST(SpritePainter, RoundedRectHasRoundCornersAndAntiAliasedEdges) {
  Texture t(40, 40);
  SpritePainter(t).FillRoundedRect({4, 4}, {36, 36}, 10, kRed);
  EXPECT_EQ(Alpha(t, 20, 20), 255);
  EXPECT_EQ(Alpha(t, 20, 4), 255);  // straight edge, fully inside
  EXPECT_EQ(Alpha(t, 4, 4), 0);     // cut by the corner radius
  EXPECT_EQ(Alpha(t, 20, 2), 0);

  // An edge across the middle of a pixel covers half of it.
  Texture half(10, 10);
  SpritePainter(half).FillRect({0, 0}, {10, 4.5f}, kRed);
  EXPECT_NEAR(Alpha(half, 5, 4), 128, 2);
  EXPECT_EQ(Alpha(half, 5, 3), 255);
  EXPECT_EQ(Alpha(half, 5, 5), 0);
}

TEST(SpritePainter, BlendsOverExistingPixelsWithStraightAlpha) {
  Texture t(4, 4);
  SpritePainter p(t);
  p.Clear({0, 0, 1, 1});
  p.FillRect({0, 0}, {4, 4}, {1, 0, 0, 0.5f});
  const glm::u8vec4 c = t.GetPixel(1, 1);
  EXPECT_NEAR(c.r, 128, 1);
  EXPECT_NEAR(c.b, 128, 1);
  EXPECT_EQ(c.a, 255);
}

TEST(SpritePainter, ShadowFadesOutwardsAndArcCoversOnlyItsSweep) {
  Texture t(80, 80);
  SpritePainter p(t);
  p.Shadow({20, 20}, {60, 60}, 8, 12, {0, 0, 0, 0.5f});
  EXPECT_NEAR(Alpha(t, 40, 40), 128, 1);
  const int near = Alpha(t, 40, 62), far = Alpha(t, 40, 70);
  EXPECT_GT(near, far);
  EXPECT_GT(far, 0);
  EXPECT_EQ(Alpha(t, 40, 79), 0);

  Texture ring(64, 64);
  // A quarter from twelve to three o'clock.
  SpritePainter(ring).FillArc({32, 32}, 24, 6, 0, 90, kRed);
  EXPECT_EQ(Alpha(ring, 32 + 17, 32 - 17), 255);  // upper right, on the ring
  EXPECT_EQ(Alpha(ring, 32 - 17, 32 + 17), 0);    // lower left, outside the sweep
  EXPECT_EQ(Alpha(ring, 32, 32), 0);              // the hole
}

TEST(SpritePainter, IconsPaintInsideTheirSquare) {
  const Icon icons[] = {Icon::Pause,    Icon::Play,      Icon::Settings,     Icon::Back, Icon::Sound,
                        Icon::SoundOff, Icon::Vibration, Icon::VibrationOff, Icon::Lock, Icon::Check,
                        Icon::Close,    Icon::Home,      Icon::Star};
  const int cell = 64;
  Texture sheet(cell * 13, cell);
  SpritePainter p(sheet);
  p.Clear({1, 1, 1, 1});
  for (int i = 0; i < 13; ++i) {
    Texture one(cell, cell);
    SpritePainter(one).DrawIcon(icons[i], {cell / 2.0f, cell / 2.0f}, cell - 8, {0.2f, 0.3f, 0.5f, 1});
    int covered = 0;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        if (one.GetPixel(x, y).a > 0) ++covered;
        if (x < 3 || y < 3 || x > cell - 4 || y > cell - 4) {
          ASSERT_EQ(one.GetPixel(x, y).a, 0) << i;
        }
      }
    EXPECT_GT(covered, cell * cell / 12) << "icon " << i << " is nearly empty";
    p.DrawIcon(icons[i], {cell * i + cell / 2.0f, cell / 2.0f}, cell - 8, {0.2f, 0.3f, 0.5f, 1});
  }
  // The pause icon has two bars with a gap between them.
  Texture pause(64, 64);
  SpritePainter(pause).DrawIcon(Icon::Pause, {32, 32}, 64, kRed);
  EXPECT_EQ(Alpha(pause, 32, 32), 0);
  EXPECT_EQ(Alpha(pause, 32 - 10, 32), 255);
  EXPECT_EQ(Alpha(pause, 32 + 10, 32), 255);
  if (const char* dir = std::getenv("OSTREL_TEST_PICTURES"))
    render::WritePng(std::string(dir) + "/icons.png", sheet.width(), sheet.height(), sheet.pixels());
}

}  // namespace ostrel::test
