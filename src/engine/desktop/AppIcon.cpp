#include "engine/desktop/AppIcon.h"

#include <algorithm>

#include "platform/SpritePainter.h"

namespace ostrel::desktop {

namespace {
// The tower colours, bottom to top, as the stacking game draws them.
constexpr glm::vec4 kFloors[] = {{0.88f, 0.34f, 0.31f, 1}, {0.99f, 0.8f, 0.33f, 1}, {0.38f, 0.74f, 0.46f, 1}};
constexpr glm::vec4 kWindow{1.0f, 0.9f, 0.6f, 1};
constexpr glm::vec4 kShade{0, 0, 0, 0.18f};
}  // namespace

std::shared_ptr<Texture> PaintAppIcon(int size) {
  size = std::max(size, 16);
  auto icon = std::make_shared<Texture>(size, size);
  icon->SetName("AppIcon");
  SpritePainter p(*icon);
  const float s = static_cast<float>(size);
  const glm::vec2 c{s / 2, s / 2};
  const float r = s * 0.47f;

  // Badge: a shadow, the sky gradient, then the sea across the lower third.
  p.FillSoftCircle(c + glm::vec2(0, s * 0.015f), r + s * 0.02f, 0.7f, {0.05f, 0.1f, 0.25f, 0.45f});
  p.FillCircle(c, r, {0.98f, 0.99f, 1, 1});
  p.FillCircle(c, r - s * 0.03f, {0.42f, 0.7f, 0.96f, 1});
  p.FillDistance({0, c.y + s * 0.16f}, {s, s},
                 [&](glm::vec2 q) { return glm::length(q - c) - (r - s * 0.03f); }, {0.16f, 0.5f, 0.82f, 1});
  p.FillSoftCircle({s * 0.68f, s * 0.27f}, s * 0.13f, 0.0f, {1, 0.95f, 0.7f, 0.8f});

  // The tower: three floors with a window row each, the top one under a small roof.
  const float w = s * 0.36f, h = s * 0.15f, gap = s * 0.012f;
  float bottom = c.y + s * 0.26f;
  for (int i = 0; i < 3; ++i) {
    const float inset = i * s * 0.015f;
    const glm::vec2 min{c.x - w / 2 + inset, bottom - h}, max{c.x + w / 2 - inset, bottom};
    p.FillRoundedRect(min, max, s * 0.02f, kFloors[i]);
    p.FillRoundedRect({min.x, max.y - h * 0.22f}, max, s * 0.02f, kShade);
    const float ww = (max.x - min.x) / 7;
    for (int k = 0; k < 3; ++k) {
      const float x = min.x + ww * (1 + 2 * k);
      p.FillRoundedRect({x, min.y + h * 0.25f}, {x + ww, min.y + h * 0.65f}, s * 0.008f, kWindow);
    }
    bottom -= h + gap;
  }
  const glm::vec2 roof[] = {{c.x - w * 0.46f, bottom}, {c.x, bottom - h * 0.8f}, {c.x + w * 0.46f, bottom}};
  p.FillPolygon(roof, {0.31f, 0.54f, 0.88f, 1});
  // The crane's rope and hook above the roof.
  p.Line({c.x, s * 0.08f}, {c.x, bottom - h * 0.8f - s * 0.03f}, std::max(1.0f, s * 0.014f),
         {0.2f, 0.24f, 0.36f, 1});
  return icon;
}

}  // namespace ostrel::desktop
