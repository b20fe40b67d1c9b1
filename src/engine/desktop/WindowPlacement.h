#pragma once
// Engine-internal: where the portrait window goes on the screen. Pure arithmetic over rectangles
// in window-system units, so the rules are testable without a display.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::desktop {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

// The smallest window at which every screen of the game shows whole and its texts stay legible:
// a third of the 1080 x 1920 layout.
inline constexpr int kMinimumWindowWidth = 360;
inline constexpr int kMinimumWindowHeight = 640;

// The largest 9:16 window inside `usable` (at most 1080 x 1920), centred in it.
WindowRect FitPortrait(const WindowRect& usable);
// A remembered placement put back wholly inside `usable`: larger than it, it shrinks to fit at
// the same shape (keeping no less than the minimum size, unless the area itself is smaller); off
// it, it moves in.
WindowRect KeepInside(WindowRect placement, const WindowRect& usable);

// "x y w h" on one line; absent when the text is not that (a damaged file is ignored).
std::string FormatPlacement(const WindowRect& r);
std::optional<WindowRect> ParsePlacement(std::string_view text);

}  // namespace ostrel::desktop
