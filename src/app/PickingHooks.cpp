// The screen point of an object for `tap-object`: the centre of its collider (what a pick ray
// must hit), else of its renderer's bounds, else its position, as the main camera projects it.
// Objects behind the camera or outside its viewport have no point, so the script fails clearly.
#include "app/PickingHooks.h"

#include "app/ScriptRunner.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"

namespace ostrel {

namespace {
glm::vec3 AimPoint(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->enabled()) return col->worldCenter();
  if (auto* r = o.GetComponent<MeshRenderer>()) return r->worldBounds().center();
  return o.transform().position();
}

std::optional<glm::vec2> ObjectScreenPoint(SceneObject& o) {
  Camera* camera = Camera::main();
  if (!camera || !o.activeInHierarchy()) return std::nullopt;
  glm::vec3 p = camera->WorldToScreenPoint(AimPoint(o));
  glm::vec4 r = camera->pixelRect();
  bool inside = p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
  if (p.z < camera->nearClipPlane || p.z > camera->farClipPlane || !inside) return std::nullopt;
  return glm::vec2(p);
}
}  // namespace

void InstallPickingHooks() {
  ScriptRunner::objectScreenPoint = ObjectScreenPoint;
}

}  // namespace ostrel
