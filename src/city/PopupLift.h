#pragma once
// The population popup belongs to a tower but must hide neither the tower nor its cell: it keeps
// its place at the tower's foot and lifts its face by its pivot to clear the tower's top.
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace city_popup {

// The highest world point of the tower's drawn parts; its origin's height when it draws nothing.
float TopOf(const ostrel::SceneObject& tower);

// Lifts `popup` (placed at the screen point of `foot`, bottom-centre pivot) so that its bottom edge
// stands a margin above the screen point of the world height `top` over the foot.
void LiftAbove(ostrel::RectTransform& popup, const ostrel::Camera& camera, glm::vec3 foot, float top);

}  // namespace city_popup
