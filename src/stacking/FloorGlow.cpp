/*
 * Swaps the mesh of each glow shell for the floor's body mesh, then scales and places it. Without
 * a body mesh the glow stays as its template made it.
 */
#include "stacking/FloorGlow.h"

#include <cstdlib>

#include "platform/MeshRenderer.h"

using namespace ostrel;

void FitFloorGlow(SceneObject& glow, const SceneObject& model) {
  const auto* body = model.GetComponent<MeshRenderer>();
  if (!body || !body->mesh()) return;
  const glm::vec3 centre = body->mesh()->bounds().center();
  // The shells sit in the floor's space, wherever the glow object itself is placed.
  const glm::vec3 modelAt = model.transform().localPosition() - glow.transform().localPosition();
  for (Transform* child : glow.transform().children()) {
    const std::string& name = child->gameObject().name();
    if (name.rfind("Shell ", 0) != 0) continue;
    auto* shell = child->gameObject().GetComponent<MeshRenderer>();
    if (!shell) continue;
    const float grow = std::strtof(name.c_str() + 6, nullptr);
    shell->SetMesh(body->mesh());
    child->SetLocalScale(glm::vec3(grow));
    // Scaling alone would push the mesh away from its centre. For a centre at y 2 and a scale of
    // 1.5, the shift is -1, and 2 * 1.5 - 1 is 2 again.
    child->SetLocalPosition(modelAt + centre * (1 - grow));
  }
}
