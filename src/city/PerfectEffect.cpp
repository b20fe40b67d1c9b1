/*
 * Creates the effect under the model, then hands it to the cell, so it is no longer a child of the
 * model. Scale, rotation and height are set after the move because they are relative to the
 * parent.
 */
#include "city/PerfectEffect.h"

#include "city/AreaItem.h"

using namespace ostrel;

SceneObject& MakePerfectEffect(const Prefab& effectTemplate, Transform* under, AreaItem& cell,
                               int colorType) {
  // Cell-space heights of the effect for colour types 1 to 4.
  static constexpr float kHeights[4] = {-56.6f, 29.9f, -11.3f, -43.0f};
  SceneObject& effect = effectTemplate.Instantiate(under);
  effect.transform().SetParent(&cell.transform(), true);
  if (colorType >= 1 && colorType <= 4) effect.transform().SetLocalPosition({0, 0, kHeights[colorType - 1]});
  effect.transform().SetLocalScale(glm::vec3(64));
  effect.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  return effect;
}
