#pragma once
// The population popup belongs to a tower but must hide neither the tower nor its cell: it keeps
// its place at the tower's foot and lifts its face by its pivot to clear the tower's top. Where
// that would push it into the interface at the top of the screen, it stands beside the tower.
#include <limits>

#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace city_popup {

// The world box of the tower's drawn parts; a point at its origin when it draws nothing.
ostrel::Bounds BoundsOf(const ostrel::SceneObject& tower);

// Where the popup goes, as seen from one camera: over `box` (the tower and `rise` above it), or,
// when its top edge would then pass the screen height `ceiling`, beside the box on the side of
// the screen's middle, its top edge under the ceiling.
struct Around {
  glm::vec3 foot;
  ostrel::Bounds box;
  float rise = 0;
  float ceiling = std::numeric_limits<float>::infinity();
};

// Moves the pivot of `popup` (placed at the screen point of the foot, bottom-centre pivot).
void Place(ostrel::RectTransform& popup, const ostrel::Camera& camera, const Around& around);

}  // namespace city_popup
