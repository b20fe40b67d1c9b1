// Shapes are signed distance functions evaluated per pixel; coverage is the distance mapped over
// one pixel, which gives clean anti-aliasing without supersampling. Icons are unions of
// primitives in a unit square (y up), so overlapping parts blend as one shape without seams.
#include "platform/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace ostrel {
namespace {

// [Signed distances] -------------------------------------------------------------------------
float SdCircle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}

float SdRoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  r = std::min({r, half.x, half.y});
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h) - halfWidth;
}

float SdPolygon(glm::vec2 p, std::span<const glm::vec2> v) {
  const size_t n = v.size();
  if (n < 3) return 1e9f;
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    float len2 = glm::dot(e, e);
    glm::vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Angles in the painter's convention: clockwise from twelve o'clock, in a y-down image.
float ClockAngle(glm::vec2 d) {
  float a = std::atan2(d.x, -d.y);
  return a < 0 ? a + glm::two_pi<float>() : a;
}

float SdArc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float start, float sweep) {
  if (sweep >= glm::two_pi<float>()) return std::abs(glm::length(p - c) - r) - halfWidth;
  if (sweep <= 0) return 1e9f;
  float rel = ClockAngle(p - c) - start;
  rel = std::fmod(std::fmod(rel, glm::two_pi<float>()) + glm::two_pi<float>(), glm::two_pi<float>());
  if (rel <= sweep) return std::abs(glm::length(p - c) - r) - halfWidth;
  auto at = [&](float a) { return c + r * glm::vec2(std::sin(a), -std::cos(a)); };
  return std::min(glm::length(p - at(start)), glm::length(p - at(start + sweep))) - halfWidth;
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points, bool yUp) {
  std::vector<glm::vec2> v;
  points = std::max(points, 2);
  for (int i = 0; i < points * 2; ++i) {
    const float a = glm::pi<float>() * i / points;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + r * glm::vec2(std::sin(a), yUp ? std::cos(a) : -std::cos(a)));
  }
  return v;
}

float Coverage(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// [Icons] -------------------------------------------------------------------------------------
// Signed distance of an icon at unit-square point p (x right, y up, [-1, 1]), in unit lengths.
float IconDistance(Icon icon, glm::vec2 p) {
  using glm::vec2;
  auto seg = [&](vec2 a, vec2 b, float w) { return SdSegment(p, a, b, w * 0.5f); };
  auto speaker = [&] {
    const vec2 body[] = {{-0.75f, -0.25f}, {-0.75f, 0.25f}, {-0.4f, 0.25f},
                         {0.0f, 0.62f},    {0.0f, -0.62f},  {-0.4f, -0.25f}};
    return SdPolygon(p, body) - 0.04f;
  };
  switch (icon) {
    case Icon::Pause:
      return std::min(SdRoundedBox(p, {-0.32f, 0}, {0.15f, 0.62f}, 0.07f),
                      SdRoundedBox(p, {0.32f, 0}, {0.15f, 0.62f}, 0.07f));
    case Icon::Play: {
      const vec2 tri[] = {{-0.42f, 0.62f}, {0.62f, 0.0f}, {-0.42f, -0.62f}};
      return SdPolygon(p, tri) - 0.06f;
    }
    case Icon::Settings: {
      const float teeth = 8, sector = glm::two_pi<float>() / teeth;
      float a = std::atan2(p.y, p.x);
      a = std::fmod(a + sector * 0.5f + glm::two_pi<float>(), sector) - sector * 0.5f;
      const vec2 q = glm::length(p) * vec2(std::cos(a), std::sin(a));
      const float body =
          std::min(SdCircle(p, {0, 0}, 0.6f), SdRoundedBox(q, {0.74f, 0}, {0.18f, 0.15f}, 0.05f));
      return std::max(body, -SdCircle(p, {0, 0}, 0.26f));
    }
    case Icon::Back:
      return std::min({seg({-0.58f, 0}, {0.6f, 0}, 0.2f), seg({-0.6f, 0}, {-0.12f, 0.48f}, 0.2f),
                       seg({-0.6f, 0}, {-0.12f, -0.48f}, 0.2f)});
    case Icon::Sound:
      return std::min({speaker(), SdArc(vec2(p.x, -p.y), {0.02f, 0}, 0.36f, 0.06f, 0.75f, 1.64f),
                       SdArc(vec2(p.x, -p.y), {0.02f, 0}, 0.64f, 0.06f, 0.75f, 1.64f)});
    case Icon::SoundOff:
      return std::min(
          {speaker(), seg({0.28f, -0.3f}, {0.8f, 0.3f}, 0.14f), seg({0.28f, 0.3f}, {0.8f, -0.3f}, 0.14f)});
    case Icon::Vibration:
    case Icon::VibrationOff: {
      float d = std::abs(SdRoundedBox(p, {0, 0}, {0.3f, 0.56f}, 0.12f)) - 0.06f;
      d = std::min(d, SdRoundedBox(p, {0, -0.4f}, {0.08f, 0.035f}, 0.03f));
      for (float s : {-1.0f, 1.0f})
        d = std::min({d, seg({s * 0.52f, -0.28f}, {s * 0.52f, 0.28f}, 0.1f),
                      seg({s * 0.74f, -0.16f}, {s * 0.74f, 0.16f}, 0.1f)});
      if (icon == Icon::VibrationOff) {
        // Cut a gap along the slash so it reads against the phone, then draw the slash.
        d = std::max(d, -seg({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.3f));
        d = std::min(d, seg({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.12f));
      }
      return d;
    }
    case Icon::Lock: {
      float body = SdRoundedBox(p, {0, -0.28f}, {0.55f, 0.42f}, 0.12f);
      const float hole =
          std::min(SdCircle(p, {0, -0.2f}, 0.11f), SdRoundedBox(p, {0, -0.38f}, {0.05f, 0.14f}, 0.03f));
      body = std::max(body, -hole);
      const float shackle = std::min(
          {SdArc(vec2(p.x, -p.y), {0, -0.22f}, 0.32f, 0.08f, -glm::half_pi<float>(), glm::pi<float>()),
           seg({-0.32f, 0.22f}, {-0.32f, 0.05f}, 0.16f), seg({0.32f, 0.22f}, {0.32f, 0.05f}, 0.16f)});
      return std::min(body, shackle);
    }
    case Icon::Check:
      return std::min(seg({-0.58f, 0.02f}, {-0.16f, -0.4f}, 0.22f),
                      seg({-0.16f, -0.4f}, {0.62f, 0.46f}, 0.22f));
    case Icon::Close:
      return std::min(seg({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.22f), seg({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.22f));
    case Icon::Home: {
      const vec2 roof[] = {{-0.78f, 0.05f}, {0.0f, 0.74f}, {0.78f, 0.05f}};
      float d = std::min(SdPolygon(p, roof) - 0.04f, SdRoundedBox(p, {0, -0.3f}, {0.5f, 0.4f}, 0.05f));
      return std::max(d, -SdRoundedBox(p, {0, -0.45f}, {0.14f, 0.26f}, 0.04f));
    }
    case Icon::Star: {
      auto v = StarPoints({0, 0.04f}, 0.82f, 0.38f, 5, true);
      return SdPolygon(p, v) - 0.04f;
    }
  }
  return 1e9f;
}

}  // namespace

// [Painting] ----------------------------------------------------------------------------------
template <class CoverageFn, class Shade>
void SpritePainter::Paint(glm::vec2 min, glm::vec2 max, CoverageFn&& coverage, Shade&& shade) {
  const int w = target_.width(), h = target_.height();
  const int x0 = std::clamp(static_cast<int>(std::floor(min.x)) - 1, 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor(min.y)) - 1, 0, h);
  const int x1 = std::clamp(static_cast<int>(std::ceil(max.x)) + 1, 0, w);
  const int y1 = std::clamp(static_cast<int>(std::ceil(max.y)) + 1, 0, h);
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<uint8_t>& px = target_.EditPixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const float cov = coverage(p);
      if (cov <= 0) continue;
      const glm::vec4 src = shade(p);
      const float sa = std::clamp(src.a * cov, 0.0f, 1.0f);
      if (sa <= 0) continue;
      uint8_t* d = &px[(static_cast<size_t>(y) * w + x) * 4];
      const glm::vec4 dst = glm::vec4(d[0], d[1], d[2], d[3]) / 255.0f;
      const float outA = sa + dst.a * (1 - sa);
      glm::vec3 rgb =
          outA > 0 ? (glm::vec3(src) * sa + glm::vec3(dst) * dst.a * (1 - sa)) / outA : glm::vec3(0);
      const glm::vec4 out = glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f;
      d[0] = static_cast<uint8_t>(out.r);
      d[1] = static_cast<uint8_t>(out.g);
      d[2] = static_cast<uint8_t>(out.b);
      d[3] = static_cast<uint8_t>(out.a);
    }
}

void SpritePainter::Clear(glm::vec4 color) {
  const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
  target_.Reset(target_.width(), target_.height(), glm::u8vec4(c));
}

void SpritePainter::FillDistance(glm::vec2 min, glm::vec2 max,
                                 const std::function<float(glm::vec2)>& distance, glm::vec4 color) {
  Paint(
      min, max, [&](glm::vec2 p) { return Coverage(distance(p)); }, [&](glm::vec2) { return color; });
}

void SpritePainter::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) {
  const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  Paint(
      min, max, [&](glm::vec2 p) { return Coverage(SdRoundedBox(p, c, half, radius)); },
      [&](glm::vec2) { return color; });
}

void SpritePainter::FillRoundedRectGradient(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 top,
                                            glm::vec4 bottom) {
  const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const float height = std::max(max.y - min.y, 1e-3f);
  Paint(
      min, max, [&](glm::vec2 p) { return Coverage(SdRoundedBox(p, c, half, radius)); },
      [&](glm::vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - min.y) / height, 0.0f, 1.0f)); });
}

void SpritePainter::StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float width,
                                      glm::vec4 color) {
  const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  Paint(
      min, max,
      [&](glm::vec2 p) {
        const float d = SdRoundedBox(p, c, half, radius);
        return Coverage(std::max(d, -d - width));
      },
      [&](glm::vec2) { return color; });
}

void SpritePainter::Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur, glm::vec4 color) {
  const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  blur = std::max(blur, 1.0f);
  Paint(
      min - glm::vec2(blur), max + glm::vec2(blur),
      [&](glm::vec2 p) {
        const float t = std::clamp(SdRoundedBox(p, c, half, radius) / blur, 0.0f, 1.0f);
        const float s = 1 - t;
        return s * s * (3 - 2 * s);  // smooth falloff reads as a soft shadow
      },
      [&](glm::vec2) { return color; });
}

void SpritePainter::FillCircle(glm::vec2 center, float radius, glm::vec4 color) {
  Paint(
      center - glm::vec2(radius), center + glm::vec2(radius),
      [&](glm::vec2 p) { return Coverage(SdCircle(p, center, radius)); }, [&](glm::vec2) { return color; });
}

void SpritePainter::FillRing(glm::vec2 center, float radius, float width, glm::vec4 color) {
  FillArc(center, radius, width, 0, 360, color);
}

void SpritePainter::FillArc(glm::vec2 center, float radius, float width, float startDegrees,
                            float sweepDegrees, glm::vec4 color) {
  const float outer = radius + width * 0.5f;
  const float start = glm::radians(startDegrees), sweep = glm::radians(sweepDegrees);
  Paint(
      center - glm::vec2(outer), center + glm::vec2(outer),
      [&](glm::vec2 p) { return Coverage(SdArc(p, center, radius, width * 0.5f, start, sweep)); },
      [&](glm::vec2) { return color; });
}

void SpritePainter::FillSoftCircle(glm::vec2 center, float radius, float hardness, glm::vec4 color) {
  hardness = std::clamp(hardness, 0.0f, 1.0f);
  Paint(
      center - glm::vec2(radius), center + glm::vec2(radius),
      [&](glm::vec2 p) {
        const float r = glm::length(p - center) / std::max(radius, 1e-3f);
        if (r >= 1) return Coverage((r - 1) * radius);
        if (r <= hardness) return 1.0f;
        const float t = (r - hardness) / (1 - hardness + 1e-6f);
        const float s = 1 - t;
        return s * s * (3 - 2 * s);
      },
      [&](glm::vec2) { return color; });
}

void SpritePainter::FillStar(glm::vec2 center, float outerRadius, float innerRadius, int points,
                             glm::vec4 color, float roundness) {
  // Rounding grows the shape, so shrink the points first to keep the outer radius.
  const float shrink = std::clamp(roundness, 0.0f, innerRadius * 0.9f);
  const float k = outerRadius > 0 ? (outerRadius - shrink) / outerRadius : 1;
  const auto v = StarPoints(center, outerRadius * k, innerRadius * k, points, false);
  Paint(
      center - glm::vec2(outerRadius), center + glm::vec2(outerRadius),
      [&](glm::vec2 p) { return Coverage(SdPolygon(p, v) - shrink); }, [&](glm::vec2) { return color; });
}

void SpritePainter::FillPolygon(std::span<const glm::vec2> points, glm::vec4 color) {
  if (points.size() < 3) return;
  glm::vec2 lo = points[0], hi = points[0];
  for (glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Paint(
      lo, hi, [&](glm::vec2 p) { return Coverage(SdPolygon(p, points)); }, [&](glm::vec2) { return color; });
}

void SpritePainter::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
  const glm::vec2 pad(width * 0.5f);
  Paint(
      glm::min(a, b) - pad, glm::max(a, b) + pad,
      [&](glm::vec2 p) { return Coverage(SdSegment(p, a, b, width * 0.5f)); },
      [&](glm::vec2) { return color; });
}

void SpritePainter::DrawIcon(Icon icon, glm::vec2 center, float size, glm::vec4 color) {
  const float half = size * 0.5f;
  if (half <= 0) return;
  Paint(
      center - glm::vec2(half), center + glm::vec2(half),
      [&](glm::vec2 p) {
        const glm::vec2 unit((p.x - center.x) / half, (center.y - p.y) / half);
        return Coverage(IconDistance(icon, unit) * half);
      },
      [&](glm::vec2) { return color; });
}

}  // namespace ostrel
