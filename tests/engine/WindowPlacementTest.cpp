// Where the game's window opens: the largest portrait window the screen's usable area holds,
// and a remembered placement brought back on screen.
#include <gtest/gtest.h>

#include "engine/desktop/WindowPlacement.h"

namespace ostrel::test {
namespace {

using desktop::FitPortrait;
using desktop::FormatPlacement;
using desktop::KeepInside;
using desktop::kMinimumWindowHeight;
using desktop::kMinimumWindowWidth;
using desktop::ParsePlacement;
using desktop::WindowRect;

// Sides are whole pixels rounded down. For the laptop, 741 * 9 / 16 gives width 416, and 416 * 16
// / 9 gives height 739. Centring then puts x at (1366 - 416) / 2 = 475 and y at 27 + 1 = 28.
TEST(WindowPlacementTest, TheFirstWindowIsTheLargestPortraitThatFitsTheUsableArea) {
  struct Case {
    const char* screen;
    WindowRect usable, window;
  } cases[] = {
      {"laptop under a top panel", {0, 27, 1366, 741}, {475, 28, 416, 739}},
      {"portrait full HD", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
      {"4K: no larger than the layout", {0, 0, 3840, 2160}, {1380, 120, 1080, 1920}},
      {"a narrow area: the width decides", {100, 0, 450, 1920}, {100, 560, 450, 800}},
      {"second display to the right", {1920, 0, 1920, 1080}, {2576, 0, 607, 1079}},
  };
  for (const Case& c : cases) {
    const WindowRect r = FitPortrait(c.usable);
    EXPECT_EQ(r, c.window) << c.screen << ": " << FormatPlacement(r);
    // Rounding shifts the ratio slightly, 416 by 739 being about 9.007 to 16, hence the tolerance.
    EXPECT_NEAR(r.w * 16.0 / r.h, 9.0, 0.05) << c.screen;
    EXPECT_TRUE(r.x >= c.usable.x && r.y >= c.usable.y && r.x + r.w <= c.usable.x + c.usable.w &&
                r.y + r.h <= c.usable.y + c.usable.h)
        << c.screen;
  }
}

TEST(WindowPlacementTest, ARememberedPlacementComesBackWhollyOnScreen) {
  const WindowRect usable{0, 27, 1366, 741};
  struct Case {
    const char* what;
    WindowRect saved, placed;
  } cases[] = {
      {"on screen: kept", {100, 50, 500, 700}, {100, 50, 500, 700}},
      {"too tall, above the panel, left of the screen", {-300, -76, 540, 960}, {0, 27, 416, 741}},
      {"off to the right after a display went", {2500, 100, 400, 700}, {966, 68, 400, 700}},
      {"below the minimum: grown", {10, 40, 100, 100}, {10, 40, kMinimumWindowWidth, kMinimumWindowHeight}},
  };
  // Size is settled before position. A height of 960 is cut to 741 and the width follows to 416.
  // The window lost to the right keeps its size and is pushed in to x = 1366 - 400 = 966 and y =
  // 27 + 741 - 700 = 68.
  for (const Case& c : cases) EXPECT_EQ(KeepInside(c.saved, usable), c.placed) << c.what;
  // An area smaller than the minimum still holds the whole window.
  EXPECT_EQ(KeepInside({0, 0, 540, 960}, {0, 0, 320, 480}), (WindowRect{0, 0, 320, 480}));
}

TEST(WindowPlacementTest, OnlyAWellFormedPlacementIsRead) {
  // A negative position is valid, as on a display left of the main one, while a zero or negative
  // size is refused below.
  EXPECT_EQ(ParsePlacement(FormatPlacement({-20, 40, 450, 800})), (WindowRect{-20, 40, 450, 800}));
  for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "a b c d", "0 0 0 800", "0 0 450 -1"})
    EXPECT_FALSE(ParsePlacement(bad)) << '"' << bad << '"';
}

}  // namespace
}  // namespace ostrel::test
