#include "stacking/AimingAid.h"

#include <cmath>

#include "stacking/Floor.h"
#include "stacking/FloorManager.h"

using namespace ostrel;

void AimingAid::OnLateUpdate() {
  auto* stack = FloorManager::Instance();
  Floor* hanging = stack ? stack->_currentFloor.get() : nullptr;
  const bool aiming = hanging && !hanging->_isDown && hanging->gameObject().activeInHierarchy();
  if (aiming && hanging->_info._lineObj)
    if (Transform* guide = hanging->_info._lineObj->transform().Find("Guide"))
      guide->SetRotation(glm::quat(1, 0, 0, 0));
  if (!shadow) return;
  const FloorInfo* top = aiming && !stack->floorList.empty() ? &stack->floorList.back() : nullptr;
  if (!top || !top->_obj || !top->_topPos) {
    shadow->SetActive(false);
    return;
  }
  const float width = hanging->_info._width > 0 ? hanging->_info._width : 4;
  const glm::vec3 above = hanging->transform().position();
  const glm::vec3 face = top->_topPos->position();
  shadow->transform().SetPosition({above.x, face.y + 0.03f, face.z});
  shadow->transform().SetLocalScale({width, 1, width * 0.8f});
  shadow->SetActive(true);
}
