#pragma once
// Procedural sprite art: anti-aliased shapes, soft shadows and icons painted into a texture's
// CPU pixels, so the game's interface pictures are made in code. Main thread (or any single
// thread that owns the texture).
//
// Coordinates are texture pixels with the origin at the top-left and y down; a pixel's centre is
// at (x + 0.5, y + 0.5). Colours are straight-alpha RGBA in 0..1 and are blended over what is
// already there. Edges fade over one pixel.
#include <functional>
#include <glm/glm.hpp>
#include <span>

#include "platform/Texture.h"

namespace ostrel {

enum class Icon {
  Pause,
  Play,
  Settings,
  Back,
  Sound,
  SoundOff,
  Vibration,
  VibrationOff,
  Lock,
  Check,
  Close,
  Home,
  Star
};

class SpritePainter {
 public:
  // Paints into `target`; each call marks it changed.
  explicit SpritePainter(Texture& target) : target_(target) {}
  Texture& target() const { return target_; }

  // Sets every pixel (no blending).
  void Clear(glm::vec4 color = glm::vec4(0));

  void FillRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) { FillRoundedRect(min, max, 0, color); }
  void FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
  // Colour runs from `top` at min.y to `bottom` at max.y.
  void FillRoundedRectGradient(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 top, glm::vec4 bottom);
  // An outline of `width` pixels lying inside the rectangle.
  void StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color);
  // A soft shadow of a rounded rectangle: full colour inside, fading out over `blur` pixels
  // beyond the edge.
  void Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur, glm::vec4 color);

  void FillCircle(glm::vec2 center, float radius, glm::vec4 color);
  // A ring whose centre line has `radius`.
  void FillRing(glm::vec2 center, float radius, float width, glm::vec4 color);
  // Part of a ring with round ends, from `startDegrees` over `sweepDegrees`, both measured
  // clockwise from twelve o'clock (a countdown ring).
  void FillArc(glm::vec2 center, float radius, float width, float startDegrees, float sweepDegrees,
               glm::vec4 color);
  // A disc whose alpha falls off smoothly from the centre: `hardness` 0 fades all the way from the
  // centre, 1 is a sharp disc. For blob shadows and glows.
  void FillSoftCircle(glm::vec2 center, float radius, float hardness, glm::vec4 color);
  // A star with `points` tips; the first tip points up. `roundness` rounds the tips (pixels).
  void FillStar(glm::vec2 center, float outerRadius, float innerRadius, int points, glm::vec4 color,
                float roundness = 0);
  // A convex or concave simple polygon.
  void FillPolygon(std::span<const glm::vec2> points, glm::vec4 color);
  // A line with round caps.
  void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
  // An icon filling a `size` x `size` square around `center`.
  void DrawIcon(Icon icon, glm::vec2 center, float size, glm::vec4 color);

  // Any shape given by its signed distance in pixels (negative inside), within [min, max].
  void FillDistance(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& distance,
                    glm::vec4 color);

 private:
  template <class Coverage, class Shade>
  void Paint(glm::vec2 min, glm::vec2 max, Coverage&& coverage, Shade&& shade);

  Texture& target_;
};

}  // namespace ostrel
