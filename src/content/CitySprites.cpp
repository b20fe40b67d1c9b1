/*
 * Paints the build screen's small pictures in code and hands each out as a shared sprite. The
 * public functions turn their arguments into a name, a pixel size and a paint lambda for Cached,
 * which keeps one sprite per name and leaves the painting until the texture is first used.
 * Whatever changes a picture has to be part of its name, because a later call with a known name
 * gets the stored sprite and its size and lambda are ignored. Coordinates are pixels with y
 * growing downwards, and later shapes cover earlier ones.
 */
#include "content/CitySprites.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/SpritePainter.h"

namespace ostrel::citysprites {

namespace {

using Paint = std::function<void(SpritePainter&, glm::vec2)>;

// Each picture once, painted when first drawn: the home view shows 4 of the 32 type buttons.
std::shared_ptr<Sprite> Cached(const std::string& name, glm::ivec2 size, const Paint& paint) {
  // Entries are never removed, so every sprite handed out stays alive until the process ends.
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[name];
  if (!slot) {
    auto texture = std::make_shared<Texture>(size.x, size.y);
    texture->SetName(name);
    // Paint and size are captured by copy because this lambda runs after Cached has returned, when
    // references to its parameters would dangle.
    texture->PaintOnFirstUse([paint, size](Texture& t) {
      SpritePainter painter(t);
      paint(painter, glm::vec2(size));
    });
    slot = Sprite::FromTexture(texture, name);
  }
  return slot;
}

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kShadow{0.05f, 0.08f, 0.2f, 0.35f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1};
// The towers' colours, types 1 to 4.
constexpr std::array<glm::vec4, 4> kBody{
    {{0.9f, 0.34f, 0.31f, 1}, {0.31f, 0.55f, 0.9f, 1}, {0.36f, 0.74f, 0.44f, 1}, {0.99f, 0.78f, 0.28f, 1}}};
// Same order as kBody: both are indexed by type - 1, so their entries must stay in step.
constexpr std::array<glm::vec4, 4> kDark{
    {{0.62f, 0.2f, 0.2f, 1}, {0.18f, 0.32f, 0.62f, 1}, {0.2f, 0.46f, 0.28f, 1}, {0.78f, 0.52f, 0.14f, 1}}};

glm::vec4 Lighter(glm::vec4 c, float t) {
  return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1), t), c.a);
}

// The type's symbol: red sun, blue diamond, green leaf (triangle), yellow star.
void Symbol(SpritePainter& p, int type, glm::vec2 c, float r, glm::vec4 color) {
  switch (type) {
    case 2: {
      const glm::vec2 pts[4] = {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
      p.FillPolygon(pts, color);
      break;
    }
    case 3: {
      const glm::vec2 pts[3] = {
          {c.x, c.y - r}, {c.x + r * 0.95f, c.y + r * 0.7f}, {c.x - r * 0.95f, c.y + r * 0.7f}};
      p.FillPolygon(pts, color);
      break;
    }
    case 4:
      p.FillStar(c, r * 1.1f, r * 0.5f, 5, color, 1.5f);
      break;
    default:
      p.FillCircle(c, r * 0.8f, color);
      break;
  }
}

// Indexes the colour tables unchecked, so type must already be 1 to 4; TypeButton sees to that.
void PaintButton(SpritePainter& p, glm::vec2 s, int type, int variant, bool outline) {
  const glm::vec4 body = kBody[type - 1], dark = kDark[type - 1];
  p.Shadow({14, 20}, {s.x - 14, s.y - 8}, 34, 10, kShadow);
  p.FillRoundedRectGradient({14, 12}, {s.x - 14, s.y - 18}, 34, Lighter(body, 0.55f), Lighter(body, 0.25f));
  // The tower: a column of floors with windows, a roof and a balcony by level.
  const float left = s.x * 0.33f, right = s.x * 0.67f;
  const float base = s.y - 42, top = s.y * 0.36f;
  p.FillRoundedRect({left, top}, {right, base}, 6, body);
  p.FillRect({left - 6, base - 10}, {right + 6, base}, dark);
  const int floors = 4;
  // At 200 x 220 the column runs from y = 79.2 to 178; less the 10 pixel plinth, each floor is
  // 22.2 high.
  const float fh = (base - 10 - top) / floors;
  for (int f = 0; f < floors; ++f)
    for (int w = 0; w < 2; ++w) {
      // Two windows share the width inside 10 pixel margins: with left = 66 and right = 134 they
      // span x = 78 to 96 and 102 to 120.
      const float x0 = left + 10 + w * (right - left - 20) / 2 + 2;
      const float y0 = top + f * fh + fh * 0.25f;
      p.FillRoundedRect({x0, y0}, {x0 + (right - left - 20) / 2 - 6, y0 + fh * 0.5f}, 3,
                        {1.0f, 0.9f, 0.55f, 1});
    }
  // Levels add up: variant 2 gets this roof and the balcony below. Variant 3 paints the same as 2,
  // under its own cache name.
  if (variant >= 1) {
    const glm::vec2 roof[3] = {{left - 10, top + 2}, {s.x * 0.5f, top - 30}, {right + 10, top + 2}};
    p.FillPolygon(roof, dark);
    p.FillCircle({s.x * 0.5f, top - 32}, 5, kGold);
  }
  if (variant >= 2) {
    const float y = top + fh * 2;
    p.FillRect({left - 14, y}, {right + 14, y + 6}, kWhite);
    for (int k = 0; k < 6; ++k) {
      // Six posts have five gaps, hence the division by 5: x runs from left - 12 to right + 12.
      const float x = left - 12 + k * (right - left + 24) / 5.0f;
      p.FillRect({x - 2, y - 12}, {x + 2, y}, kWhite);
    }
    p.FillRect({left - 14, y - 14}, {right + 14, y - 10}, kWhite);
  }
  // The symbol badge in the corner.
  const glm::vec2 badge{s.x - 44, 46};
  p.FillCircle(badge, 26, kWhite);
  Symbol(p, type, badge, 17, dark);
  if (outline) {
    p.StrokeRoundedRect({8, 6}, {s.x - 8, s.y - 12}, 38, 9, kGold);
    p.StrokeRoundedRect({17, 15}, {s.x - 17, s.y - 21}, 30, 3, kWhite);
  }
}

}  // namespace

std::shared_ptr<Sprite> TypeButton(int type, int variant, bool outline) {
  // Clamped before the name is built, so an out-of-range type shares type 1's cache entry.
  type = type < 1 || type > 4 ? 1 : type;
  const std::string name = std::string(outline ? "type_outline_" : "type_normal_") + std::to_string(type) +
                           "_" + std::to_string(variant);
  return Cached(name, {200, 220},
                [=](SpritePainter& p, glm::vec2 s) { PaintButton(p, s, type, variant, outline); });
}

std::shared_ptr<Sprite> Finger() {
  return Cached("hint_finger", {128, 160}, [](SpritePainter& p, glm::vec2 s) {
    const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1}, line{0.55f, 0.35f, 0.25f, 1};
    p.Shadow({30, 60}, {104, 152}, 30, 8, kShadow);
    // Palm and a raised index finger pointing up at the target.
    p.FillRoundedRect({28, 70}, {100, 150}, 28, line);
    p.FillRoundedRect({32, 74}, {96, 146}, 24, skin);
    // Drawn after the palm's skin, so the finger's outline crosses it. The fingertip is at about
    // (60, 8), slightly left of the picture's centre.
    p.FillRoundedRect({46, 8}, {74, 100}, 14, line);
    p.FillRoundedRect({50, 12}, {70, 96}, 10, skin);
    p.FillCircle({60, 20}, 6, {1, 1, 1, 0.6f});
  });
}

std::shared_ptr<Sprite> StreetPicture(int district) {
  return Cached("street_" + std::to_string(district), {320, 240}, [district](SpritePainter& p, glm::vec2 s) {
    p.FillRoundedRectGradient({8, 8}, {s.x - 8, s.y - 8}, 30, {0.62f, 0.86f, 1, 1}, {0.3f, 0.62f, 0.9f, 1});
    // An island with a few houses, one more per district.
    p.FillSoftCircle({s.x / 2, s.y * 0.78f}, 130, 0.85f, {0.98f, 0.9f, 0.66f, 1});
    // The smaller green circle leaves a sandy rim about 18 pixels wide; both circles run past the
    // picture's bottom edge.
    p.FillSoftCircle({s.x / 2, s.y * 0.78f}, 112, 0.9f, {0.5f, 0.8f, 0.42f, 1});
    const glm::vec4 roofs[3] = {{0.9f, 0.34f, 0.31f, 1}, {0.31f, 0.55f, 0.9f, 1}, {0.99f, 0.78f, 0.28f, 1}};
    const int houses = 2 + district;
    for (int h = 0; h < houses; ++h) {
      // Centres the row 36 pixels apart: district 1 has three houses at x = 124, 160 and 196.
      // District 5's seven still fit, their roofs spanning 34 to 286 of 320.
      const float x = s.x / 2 + (h - (houses - 1) / 2.0f) * 36;
      const float y = s.y * 0.62f - (h % 2) * 10;
      p.FillRect({x - 14, y}, {x + 14, y + 28}, kWhite);
      const glm::vec2 roof[3] = {{x - 18, y + 2}, {x, y - 18}, {x + 18, y + 2}};
      p.FillPolygon(roof, roofs[h % 3]);
    }
    p.FillCircle({s.x - 46, 48}, 30, kGold);
    p.DrawIcon(Icon::Check, {s.x - 46, 48}, 34, kWhite);
  });
}

std::shared_ptr<Sprite> Cloud() {
  return Cached("cloud", {256, 256}, [](SpritePainter& p, glm::vec2 s) {
    p.FillSoftCircle(s * 0.5f, 120, 0.55f, kWhite);
    p.FillSoftCircle({s.x * 0.35f, s.y * 0.55f}, 70, 0.7f, kWhite);
    p.FillSoftCircle({s.x * 0.65f, s.y * 0.45f}, 80, 0.7f, kWhite);
  });
}

std::shared_ptr<Sprite> TypeBadge(int type) {
  type = type < 1 || type > 4 ? 1 : type;
  return Cached("type_badge_" + std::to_string(type), {96, 96}, [type](SpritePainter& p, glm::vec2 s) {
    p.FillCircle(s * 0.5f, 44, kDark[type - 1]);
    // Six pixels smaller than the dark disc, which stays visible as a ring.
    p.FillCircle(s * 0.5f, 38, kBody[type - 1]);
    Symbol(p, type, s * 0.5f, 24, kWhite);
  });
}

std::shared_ptr<Sprite> Person() {
  return Cached("person", {96, 96}, [](SpritePainter& p, glm::vec2 s) {
    p.FillCircle({s.x / 2, 28}, 18, kWhite);
    p.FillRoundedRect({s.x / 2 - 28, 50}, {s.x / 2 + 28, 92}, 24, kWhite);
  });
}

}  // namespace ostrel::citysprites
