/*
 * Keeps a popup clear of a tower by working in screen pixels and writing the answer into the
 * popup's pivot. BoundsOf gathers the world box that the caller hands to Place inside Around.
 * Place projects the corners of that box through the camera and picks a spot above it or, near the
 * ceiling, beside it.
 */
#include "city/PopupLift.h"

#include <algorithm>

#include "platform/MeshRenderer.h"

using namespace ostrel;

namespace city_popup {

namespace {
constexpr float kMargin = 24;  // canvas units between the popup and the tower or the ceiling
}

Bounds BoundsOf(const SceneObject& tower) {
  const glm::vec3 at = tower.transform().position();
  Bounds box{at, at};
  static std::vector<MeshRenderer*> renderers;  // kept: the popup follows its tower every frame
  tower.GetComponentsInChildren(renderers);
  for (const MeshRenderer* r : renderers) {
    const Bounds b = r->worldBounds();
    box.min = glm::min(box.min, b.min);
    box.max = glm::max(box.max, b.max);
  }
  return box;
}

void Place(RectTransform& popup, const Camera& camera, const Around& around) {
  const RectTransform* parent = popup.parentRect();
  if (!parent) return;
  const glm::vec2 base(camera.WorldToScreenPoint(around.foot));
  const Bounds& b = around.box;
  glm::vec2 lo(base), hi(base);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y + around.rise : b.min.y,
                           k & 4 ? b.max.z : b.min.z};
    const glm::vec2 p(camera.WorldToScreenPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float perUnit =
      std::max(parent->screenRect().size().y / std::max(parent->rect().size().y, 1e-4f), 1e-4f);
  const glm::vec2 size = glm::max(popup.rect().size(), glm::vec2(1));
  const float over = (hi.y - base.y) / perUnit + kMargin;
  if (base.y + (over + size.y) * perUnit <= around.ceiling) {
    // A negative pivot lifts the face: with over 50 and a height of 100 the pivot is -0.5, and the
    // bottom edge sits 50 units above the foot.
    popup.pivot = {0.5f, -over / size.y};
    return;
  }
  const bool right = base.x <= parent->screenRect().center().x;
  const float aside = (right ? hi.x - base.x : base.x - lo.x) / perUnit + kMargin;
  // The top edge stops kMargin under the ceiling, but the popup does not drop below the foot, even
  // when it is taller than the gap.
  const float bottom = std::max((around.ceiling - base.y) / perUnit - kMargin - size.y, 0.0f);
  popup.pivot = {right ? -aside / size.x : 1 + aside / size.x, -bottom / size.y};
}

}  // namespace city_popup
