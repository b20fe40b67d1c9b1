/*
 * Late in each frame, reads the hanging floor and the tower's top from FloorManager, levels the
 * guide and then places the shadow. The guide is handled first because it needs neither a shadow
 * object nor a tower.
 */
#include "stacking/AimingAid.h"

#include <algorithm>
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
  // Only the part over the top face: a shadow in the air beside the tower would read as a thing.
  const float width = hanging->_info._width > 0 ? hanging->_info._width : 4;
  const float topWidth = top->_width > 0 ? top->_width : width;
  const float x = hanging->transform().position().x;
  const glm::vec3 face = top->_topPos->position();
  // The shadow spans the overlap of both widths. A floor 4 wide at x = 3 over a top 4 wide at x =
  // 0 gives 1 to 2: a shadow 1 wide, centred at 1.5.
  const float lo = std::max(x - width / 2, face.x - topWidth / 2);
  const float hi = std::min(x + width / 2, face.x + topWidth / 2);
  // Also catches a negative span, when the floor hangs wholly beside the top.
  if (hi - lo < 0.05f) {
    shadow->SetActive(false);
    return;
  }
  shadow->transform().SetPosition({(lo + hi) / 2, face.y + 0.03f, face.z});
  shadow->transform().SetLocalScale({hi - lo, 1, topWidth * 0.8f});
  shadow->SetActive(true);
}

void AimingAid::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, shadow);
}
