/*
 * Shows, each frame, where the tower in hand would land and whether the colour rule accepts it
 * there. OnLateUpdate picks the target cell, asks AreaManager::Accepts, moves the ghost and fits
 * the district outline; with no tower or no target, Hide clears it all.
 */
#include "city/PlacementGhost.h"

#include <algorithm>

#include "city/AreaManager.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"

using namespace ostrel;

namespace {
constexpr float kLift = 0.3f;  // over the cell's markers
}

// A SelectColor of 2 gives type 3. Black would give 5 and none 6, and both come back as 0, so
// neither shows a ghost.
int PlacementGhost::TypeInHand() {
  auto* res = ResManager::Instance();
  auto* ui = UIManager::Instance();
  if (!res || !res->CurBuildMode || !ui) return 0;
  const int type = static_cast<int>(ui->SelectColor) + 1;
  return type >= 1 && type <= 4 ? type : 0;
}

AreaItem* PlacementGhost::CellUnderPointer() const {
  auto* game = Q_GameManager::Instance();
  auto* area = AreaManager::Instance();
  if (!game || !game->MainCamera || !area || UI::IsPointerOverUI()) return nullptr;
  // A finger on the screen wins over the mouse position.
  const glm::vec2 pointer = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  RaycastHit hit;
  if (!Physics::Raycast(game->MainCamera->ScreenPointToRay(pointer), hit, 2000,
                        1u << Q_GameManager::kCellLayer))
    return nullptr;
  // Another district's cell can carry the same posX and posY, so the check compares the object
  // found at that place, not the numbers.
  AreaItem* item = hit.gameObject() ? hit.gameObject()->GetComponent<AreaItem>() : nullptr;
  // Only a cell of the district on screen: the others are out of reach of a tap.
  return item && area->Cell(item->posX, item->posY) == item ? item : nullptr;
}

void PlacementGhost::OnLateUpdate() {
  const int type = TypeInHand();
  auto* area = AreaManager::Instance();
  auto* game = Q_GameManager::Instance();
  if (!type || !area || !game) return Hide();
  AreaItem* target = CellUnderPointer();
  // With the pointer on no cell, the ghost falls back to the cell already chosen.
  if (!target) target = game->CurAreaItem.get();
  if (!target) return Hide();
  cell = target;
  accepts = area->Accepts(*target, type);
  const glm::vec3 at = target->transform().position() + glm::vec3(0, kLift, 0);
  transform().SetPosition(at);
  if (valid) valid->SetActive(accepts);
  if (invalid) invalid->SetActive(!accepts);
  FrameDistrict();
  if (tie) {
    auto* res = ResManager::Instance();
    // The tie fills the gap between ghost and model. With the model at height 10 and the ghost at
    // 5, h is 5 and the centre sits at 2.5. Without a model h is 0 and the tie is off, as it is on
    // a cell that is merely pointed at.
    const float top = res && res->CurBuildMode ? res->CurBuildMode->transform().position().y : at.y;
    const float h = std::max(0.0f, top - at.y);
    tie->gameObject().SetActive(h > 0.5f && target == game->CurAreaItem.get());
    tie->SetLocalPosition({0, h * 0.5f, 0});
    tie->SetLocalScale({1, h, 1});
  }
}

// Fitted once per district: the grid's cells span its lot, half a step more on every side.
void PlacementGhost::FrameDistrict() {
  auto* area = AreaManager::Instance();
  if (!outline || !area) return;
  const int id = area->CurStreetId();
  const int at = id - 1;
  if (at < 0 || at >= std::ssize(area->BuildArea) || !area->BuildArea[at]) return;
  outline->gameObject().SetActive(true);
  // Hide leaves `framed` alone, so showing the same district again costs no new measuring.
  if (id == framed) return;
  const Transform& grid = area->BuildArea[at]->transform();
  const int n = std::ssize(area->AreaMap(id));
  if (grid.childCount() == 0 || n < 1) return;
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < grid.childCount(); ++i) {
    const glm::vec3 p = grid.GetChild(i)->position();
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Cell centres from 0 to 6 in a row of 4 give a step of 2 and a width of 8. The step is measured
  // along x and used for z too, which relies on evenly spaced square cells.
  const float step = n > 1 ? (hi.x - lo.x) / (n - 1) : 0;
  const glm::vec2 size = glm::vec2(hi.x - lo.x, hi.z - lo.z) + step;
  outline->SetPosition({(lo.x + hi.x) * 0.5f, lo.y + kLift, (lo.z + hi.z) * 0.5f});
  outline->SetLocalScale({size.x, 1, size.y});
  framed = id;
}

void PlacementGhost::Hide() {
  if (outline) outline->gameObject().SetActive(false);
  cell.reset();
  accepts = false;
  if (valid) valid->SetActive(false);
  if (invalid) invalid->SetActive(false);
  if (tie) tie->gameObject().SetActive(false);
}

void PlacementGhost::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, cell, accepts);
}
