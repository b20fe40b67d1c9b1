/*
 * Computes where a portrait window sits in a screen area, afresh or from a remembered rectangle,
 * and turns such a rectangle into text and back.
 */
#include "engine/desktop/WindowPlacement.h"

#include <algorithm>
#include <sstream>

namespace ostrel::desktop {

namespace {
constexpr int kMaxWidth = 1080, kMaxHeight = 1920;
}

WindowRect FitPortrait(const WindowRect& usable) {
  int h = std::min({kMaxHeight, usable.h, usable.w * 16 / 9});
  int w = h * 9 / 16;
  // A usable height of 1000 gives width 562, then height 999.
  h = w * 16 / 9;  // whole units in both directions keep the 9:16 ratio
  return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

WindowRect KeepInside(WindowRect r, const WindowRect& usable) {
  const int minW = std::min(kMinimumWindowWidth, usable.w), minH = std::min(kMinimumWindowHeight, usable.h);
  // Too large for this screen: smaller at the same shape, as the layout is drawn for that shape.
  if (r.w > usable.w || r.h > usable.h) {
    // Cross-multiplying finds the side that overflows more, without rounding; long long keeps the
    // products from overflowing.
    if (static_cast<long long>(r.w) * usable.h > static_cast<long long>(r.h) * usable.w) {
      r.h = static_cast<int>(static_cast<long long>(r.h) * usable.w / r.w);
      r.w = usable.w;
    } else {
      r.w = static_cast<int>(static_cast<long long>(r.w) * usable.h / r.h);
      r.h = usable.h;
    }
  }
  // The minimum wins over the shape: 1000 x 1000 in a 400 x 1000 area shrinks to 400 x 400, then
  // grows to 400 x 640.
  r.w = std::clamp(r.w, minW, std::max(minW, usable.w));
  r.h = std::clamp(r.h, minH, std::max(minH, usable.h));
  r.x = std::clamp(r.x, usable.x, usable.x + usable.w - r.w);
  r.y = std::clamp(r.y, usable.y, usable.y + usable.h - r.h);
  return r;
}

std::string FormatPlacement(const WindowRect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
         std::to_string(r.h) + "\n";
}

std::optional<WindowRect> ParsePlacement(std::string_view text) {
  std::istringstream in{std::string(text)};
  WindowRect r;
  std::string rest;
  // Negative x and y are accepted, since a display can lie left of or above the first one.
  if (!(in >> r.x >> r.y >> r.w >> r.h) || (in >> rest) || r.w <= 0 || r.h <= 0) return std::nullopt;
  return r;
}

}  // namespace ostrel::desktop
