#include "city/PopupLift.h"

#include <algorithm>

#include "platform/MeshRenderer.h"

using namespace ostrel;

namespace city_popup {

namespace {
constexpr float kMargin = 24;  // canvas units between the tower's top and the popup
}

float TopOf(const SceneObject& tower) {
  float top = tower.transform().position().y;
  for (const MeshRenderer* r : tower.GetComponentsInChildren<MeshRenderer>())
    top = std::max(top, r->worldBounds().max.y);
  return top;
}

void LiftAbove(RectTransform& popup, const Camera& camera, glm::vec3 foot, float top) {
  const RectTransform* parent = popup.parentRect();
  if (!parent) return;
  const glm::vec3 base = camera.WorldToScreenPoint(foot);
  const glm::vec3 peak = camera.WorldToScreenPoint({foot.x, std::max(top, foot.y), foot.z});
  const float pixelsPerUnit = parent->screenRect().size().y / std::max(parent->rect().size().y, 1e-4f);
  const float rise = std::max(0.0f, peak.y - base.y) / std::max(pixelsPerUnit, 1e-4f) + kMargin;
  popup.pivot.y = -rise / std::max(popup.rect().size().y, 1.0f);
}

}  // namespace city_popup
