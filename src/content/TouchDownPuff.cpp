#include "content/TouchDownPuff.h"

#include "city/AreaItem.h"

namespace ostrel {

void TouchDownPuff::OnLateUpdate() {
  if (fired || !puff) return;
  Transform* cellT = transform().parent();
  const AreaItem* cell = cellT ? cellT->gameObject().GetComponent<AreaItem>() : nullptr;
  const SceneObject* tower = cell ? cell->curBuidObj.get() : nullptr;
  // Without a tower on the cell there is nothing to wait for.
  if (tower && tower->transform().position().y - cellT->position().y > touch) return;
  fired = true;
  if (cellT) puff->transform().SetParent(cellT, true);
  puff->SetActive(true);
}

void TouchDownPuff::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, puff, touch, fired);
}

}  // namespace ostrel
