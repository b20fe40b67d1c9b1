#pragma once
// Engine-internal: rect layout math shared by drawing, hit tests and the platform UI types.
// Local units are reference units with the origin at a rect's pivot; screen units are pixels
// from the bottom-left.
#include <glm/glm.hpp>

#include "platform/UI.h"

namespace ostrel::ui {

glm::vec2 ScreenSize();
// Local-to-screen affine transform of a rect (canvas scale, positions, rotations, scales).
glm::mat3 ScreenMatrix(const RectTransform& rect);
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec3(p, 1));
}
// The pivot's position in the parent rect's local units.
glm::vec2 PivotInParent(const RectTransform& rect);
// Keeps the object's Transform at the rect's pivot (canvas space) for code that reads positions.
void SyncTransform(RectTransform& rect);
// The same for a rect that is not a canvas, given its parent rect and that rect's size (null for
// none).
void SyncTransform(RectTransform& rect, const RectTransform* parent, glm::vec2 parentSize);

}  // namespace ostrel::ui
