/*
 * Paints the interface's shapes in code, one shared sprite for each name. Every function hands
 * Cached a name, a pixel size, a nine-slice border and a paint lambda; Cached creates the texture
 * at once but leaves the painting to its first use. Inside the lambdas coordinates are pixels with
 * y pointing down, and later shapes cover earlier ones, so the order of the calls matters. What a
 * lambda needs from its function is captured by value, because it runs after that function has
 * returned.
 */
#include "content/UiSprites.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace ostrel::sprites {
namespace {

using Paint = std::function<void(SpritePainter&, glm::vec2 size)>;

// Each picture once, painted when first drawn; the cache lives as long as the process, like the
// font atlas.
std::shared_ptr<Sprite> Cached(const std::string& name, glm::ivec2 size, glm::vec4 border,
                               const Paint& paint) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  // A miss creates an empty slot, which is filled below. On a hit the size, border and paint
  // arguments are ignored, so two different pictures must never share a name.
  auto& slot = cache[name];
  if (!slot) {
    auto texture = std::make_shared<Texture>(size.x, size.y);
    texture->SetName(name);
    // This lambda outlives the call, so it holds copies of paint and size; references would dangle
    // by the time the texture is painted.
    texture->PaintOnFirstUse([paint, size](Texture& t) {
      SpritePainter painter(t);
      paint(painter, glm::vec2(size));
    });
    slot = Sprite::FromTexture(texture, name, border);
  }
  return slot;
}

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kShadow{0.05f, 0.08f, 0.2f, 0.38f};

}  // namespace

// The border of 72 covers margin and corner, 24 + 44 = 68 px, and leaves 192 - 2 * 72 = 48 px in
// the middle to stretch. Changing the margin or the radius means checking that sum again.
std::shared_ptr<Sprite> Panel() {
  // Shadow margin 24 px, corner 44 px: the border keeps both unstretched.
  return Cached("ui_panel", {192, 192}, glm::vec4(72), [](SpritePainter& p, glm::vec2 s) {
    // The same rectangle as the frame, moved down by 10 px, so the shadow shows mainly below it.
    p.Shadow({24, 32}, {s.x - 24, s.y - 14}, 44, 18, kShadow);
    p.FillRoundedRectGradient({24, 22}, {s.x - 24, s.y - 24}, 44, kWhite, {0.9f, 0.92f, 0.96f, 1});
    p.StrokeRoundedRect({24, 22}, {s.x - 24, s.y - 24}, 44, 3, {1, 1, 1, 0.9f});
  });
}

// At the left and right the border of 62 covers the 20 px margin and the 36 px corner, 56 px
// together.
std::shared_ptr<Sprite> ButtonFace() {
  return Cached("ui_button", {160, 160}, glm::vec4(62), [](SpritePainter& p, glm::vec2 s) {
    p.Shadow({20, 30}, {s.x - 20, s.y - 12}, 36, 10, kShadow);
    // The darker lip under the face gives the button its depth.
    p.FillRoundedRect({20, 28}, {s.x - 20, s.y - 20}, 36, {0.72f, 0.72f, 0.72f, 1});
    // The face ends at y 130 and the lip at y 140, so 10 px of the lip stay visible below it.
    p.FillRoundedRectGradient({20, 20}, {s.x - 20, s.y - 30}, 36, kWhite, {0.88f, 0.88f, 0.88f, 1});
    // The gloss runs from y 26 to 72, the upper part of a face that spans 20 to 130.
    p.FillRoundedRect({32, 26}, {s.x - 32, s.y * 0.5f - 8}, 24, {1, 1, 1, 0.35f});
  });
}

std::shared_ptr<Sprite> Pill() {
  // The border equals the corner radius of 46, so the round ends keep their shape and only the 4
  // px between them stretch.
  return Cached("ui_pill", {96, 96}, glm::vec4(46), [](SpritePainter& p, glm::vec2 s) {
    p.FillRoundedRectGradient({0, 0}, s, 46, kWhite, {0.86f, 0.86f, 0.86f, 1});
  });
}

std::shared_ptr<Sprite> Disc() {
  return Cached("ui_disc", {256, 256}, glm::vec4(0), [](SpritePainter& p, glm::vec2 s) {
    const glm::vec2 c = s * 0.5f;
    // The shadow's lowest point is 128 + 10 + 118 = 256, exactly the texture's edge; a larger
    // radius or offset would be cut off.
    p.FillSoftCircle(c + glm::vec2(0, 10), 118, 0.55f, kShadow);
    p.FillCircle(c + glm::vec2(0, 6), 104, {0.72f, 0.72f, 0.72f, 1});
    p.FillCircle(c, 104, kWhite);
    // The white circle drawn next hides all of this but a crescent at the bottom: the grey reaches
    // y 228, the white only 216, while at the top the white begins at 40 and the grey at 44.
    p.FillCircle(c + glm::vec2(0, 8), 92, {0.9f, 0.9f, 0.9f, 1});
    p.FillCircle(c, 88, kWhite);
  });
}

std::shared_ptr<Sprite> Blank() {
  return Cached("ui_blank", {4, 4}, glm::vec4(0), [](SpritePainter& p, glm::vec2) { p.Clear(kWhite); });
}

std::shared_ptr<Sprite> Sky() {
  // The colour changes only from top to bottom, so 4 px of width are enough; radius 0 keeps the
  // corners square.
  return Cached("ui_sky", {4, 256}, glm::vec4(0), [](SpritePainter& p, glm::vec2 s) {
    p.FillRoundedRectGradient({0, 0}, s, 0, {0.25f, 0.55f, 0.95f, 1}, {0.62f, 0.88f, 1, 1});
  });
}

std::shared_ptr<Sprite> Ring() {
  return Cached("ui_ring", {256, 256}, glm::vec4(0),
                [](SpritePainter& p, glm::vec2 s) { p.FillRing(s * 0.5f, 112, 24, kWhite); });
}

std::shared_ptr<Sprite> Glow() {
  // Radius 126 in a half size of 128 leaves 2 px clear at the edges, so the glow is not cut off
  // when scaled.
  return Cached("ui_glow", {256, 256}, glm::vec4(0),
                [](SpritePainter& p, glm::vec2 s) { p.FillSoftCircle(s * 0.5f, 126, 0.0f, kWhite); });
}

std::shared_ptr<Sprite> Burst() {
  return Cached("ui_burst", {256, 256}, glm::vec4(0), [](SpritePainter& p, glm::vec2 s) {
    const glm::vec2 c = s * 0.5f;
    p.FillSoftCircle(c, 90, 0.1f, {1, 0.95f, 0.6f, 0.8f});
    for (int i = 0; i < 12; ++i) {
      const float a = 6.2831853f * i / 12;
      // Ray 0 points straight up, (0, -1), and the others follow clockwise in steps of 30 degrees:
      // ray 3 is (1, 0), to the right.
      const glm::vec2 d(std::sin(a), -std::cos(a));
      // Even rays are long and thick, odd ones short and thin. They all begin 40 px from the
      // centre, inside the soft circle.
      const float len = i % 2 == 0 ? 124.0f : 96.0f;
      p.Line(c + d * 40.0f, c + d * len, i % 2 == 0 ? 10.0f : 6.0f, {1, 0.9f, 0.45f, 0.75f});
    }
    p.FillStar(c + glm::vec2(-70, -64), 12, 4, 4, kWhite);
    p.FillStar(c + glm::vec2(74, 52), 10, 3, 4, kWhite);
  });
}

std::shared_ptr<Sprite> Star() {
  return Cached("ui_star", {192, 192}, glm::vec4(0), [](SpritePainter& p, glm::vec2 s) {
    const glm::vec2 c = s * 0.5f + glm::vec2(0, 4);
    p.FillStar(c + glm::vec2(0, 7), 90, 44, 5, {0.62f, 0.32f, 0.02f, 0.5f}, 10);
    // From here each star is smaller than the one before, which leaves a dark outline, the golden
    // body and a highlight shifted to the upper left.
    p.FillStar(c, 90, 44, 5, {0.93f, 0.5f, 0.05f, 1}, 10);
    p.FillStar(c, 76, 36, 5, {1, 0.8f, 0.16f, 1}, 8);
    p.FillStar(c + glm::vec2(-4, -8), 46, 20, 5, {1, 0.93f, 0.55f, 0.9f}, 5);
  });
}

std::shared_ptr<Sprite> StarSlot() {
  return Cached("ui_star_slot", {192, 192}, glm::vec4(0), [](SpritePainter& p, glm::vec2 s) {
    // Centre and outer radii match those of Star, so a star shown over the slot at the same size
    // covers it; change the two together.
    const glm::vec2 c = s * 0.5f + glm::vec2(0, 4);
    p.FillStar(c, 90, 44, 5, {0.55f, 0.6f, 0.72f, 1}, 10);
    // The lighter inside sits 3 px low, which leaves a wider dark edge at the top and makes the
    // slot look sunken.
    p.FillStar(c + glm::vec2(0, 3), 76, 36, 5, {0.78f, 0.82f, 0.9f, 1}, 8);
  });
}

std::shared_ptr<Sprite> IconSprite(Icon icon) {
  // The enum's number is part of the name, so each icon gets its own cache entry.
  const std::string name = "icon_" + std::to_string(static_cast<int>(icon));
  return Cached(name, {128, 128}, glm::vec4(0), [icon](SpritePainter& p, glm::vec2 s) {
    // The faint black copy, 5 px lower, has to come first so that the white icon covers it.
    p.DrawIcon(icon, s * 0.5f + glm::vec2(0, 5), 100, {0, 0, 0, 0.22f});
    p.DrawIcon(icon, s * 0.5f, 100, kWhite);
  });
}

namespace {
// One storey of the column, 96 x 64 px (twice the column's 48 x 32 units).
void PaintStorey(SpritePainter& p, glm::vec2 s, int which) {
  const glm::vec4 wall{0.98f, 0.74f, 0.42f, 1}, wallDark{0.86f, 0.52f, 0.27f, 1};
  const glm::vec4 window{0.42f, 0.7f, 0.95f, 1};
  // The top storey starts lower to make room for the roof, whose lower edge at y 30 overlaps the
  // wall by 4 px.
  const float top = which == 2 ? 26.0f : 4.0f;
  // The dark shape is 2 px wider on each side and 4 px longer at the bottom, and remains visible
  // as a rim around the lighter wall.
  p.FillRoundedRect({4, top}, {s.x - 4, s.y - 2}, 8, wallDark);
  p.FillRoundedRect({6, top}, {s.x - 6, s.y - 6}, 7, wall);
  if (which == 0) {
    p.FillRoundedRect({40, 28}, {56, s.y - 6}, 3, {0.55f, 0.3f, 0.16f, 1});
    p.FillRoundedRect({16, 24}, {30, 40}, 3, window);
    p.FillRoundedRect({66, 24}, {80, 40}, 3, window);
  } else if (which == 1) {
    // The windows start at x 14, 40 and 66 and are 16 px wide; the last ends at 82, which leaves
    // the same 14 px on the right as on the left.
    for (int i = 0; i < 3; ++i) p.FillRoundedRect({14.0f + i * 26, 16}, {30.0f + i * 26, 38}, 3, window);
  } else {
    const glm::vec2 roof[] = {{2, 30}, {48, 2}, {94, 30}};
    p.FillPolygon(roof, {0.85f, 0.27f, 0.24f, 1});
    p.FillRoundedRect({40, 36}, {56, 52}, 3, window);
  }
}
}  // namespace

// A number other than 0 or 1 is painted as the top storey, but is cached under its own name.
std::shared_ptr<Sprite> FloorIcon(int which) {
  return Cached("floor_icon_" + std::to_string(which), {96, 64}, glm::vec4(0),
                [which](SpritePainter& p, glm::vec2 s) { PaintStorey(p, s, which); });
}

// Only 0 and 2 add a mark; any other number gives the plain outlined slot.
std::shared_ptr<Sprite> FloorSlot(int which) {
  return Cached("floor_slot_" + std::to_string(which), {96, 64}, glm::vec4(0),
                [which](SpritePainter& p, glm::vec2 s) {
                  const glm::vec4 line{1, 1, 1, 0.55f};
                  p.FillRoundedRect({8, 6}, {s.x - 8, s.y - 6}, 8, {1, 1, 1, 0.16f});
                  p.StrokeRoundedRect({8, 6}, {s.x - 8, s.y - 6}, 8, 3, line);
                  if (which == 0)
                    p.Line({4, s.y - 3}, {s.x - 4, s.y - 3}, 4, {1, 1, 1, 0.8f});  // the ground line
                  if (which == 2)
                    p.FillStar(s * 0.5f, 14, 6, 5, {1, 0.85f, 0.3f, 0.85f});  // the roof to reach
                });
}

}  // namespace ostrel::sprites
