/*
 * Projects the world point through the main camera and places the element's RectTransform there,
 * once on creation and again in every late update.
 */
#include "content/WorldPin.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/UI.h"

namespace ostrel {

void WorldPin::Place() {
  auto* rt = GetComponent<RectTransform>();
  Camera* camera = Camera::main();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  // Without a rectangle, camera or canvas the element keeps its last position.
  if (!rt || !camera || !canvas) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
  // Dividing by the scale turns pixels into reference units: pixel 300 at scale 0.5 is unit 600.
  // The lower limit prevents a division by zero.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->anchoredPosition = glm::vec2(screen) / scale + offset;
}

void WorldPin::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, worldPoint);
}

}  // namespace ostrel
