/*
 * Connects pointer presses, the tower in hand and the saved city map. A new press outside the
 * interface is cast into the scene; it either shows the population of a coloured cell or moves the
 * tower in hand to a qualifying one. PlaceBuild then fixes the tower to CurAreaItem, corrects the
 * totals and saves the map, while DeleteBuild puts back what was hidden. HideAreaItem remembers
 * the cell whose own tower is out of sight meanwhile, and curBuildData carries population and
 * stars from the stacking result to the cell.
 */
#include "city/Q_GameManager.h"

#include <algorithm>
#include <string>

#include "analytics/ClickManager.h"
#include "city/AreaManager.h"
#include "city/FloorMode.h"
#include "city/PerfectEffect.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "data/BuildMapFile.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace ostrel;

Ref<Q_GameManager> Q_GameManager::_instance;

void Q_GameManager::OnCreate() {
  _instance = this;
  ClickManager::Click("1000 Game Run");
  ClickManager::Click("1001 UI Home Show");
}

void Q_GameManager::OnAppQuit() {
  ClickManager::Click("1005 UI Exit Show");
}

void Q_GameManager::OnUpdate() {
  CheackUI([this](bool isUI) {
    if (!isUI) CubeRayCastDetect();
  });
}

// curBuildData points into a shared table, so the score and stars written here are what
// ShowTxtAreaPop and PlaceBuild read later. The floors are kept even when no type is chosen.
void Q_GameManager::SetCurBuidData(const FloorData02& setCurFloor, int setPop, int setStarNum) {
  if (auto* res = ResManager::Instance()) res->FloorNewBuild = setCurFloor;
  if (!curBuildData) return;
  curBuildData->population = setPop;
  curBuildData->starNum = setStarNum;
}

void Q_GameManager::SetCurAreaItem(AreaItem* item) {
  HideAreaItem = item;
  CurAreaItem = item;
}

void Q_GameManager::CheackUI(const std::function<void(bool)>& isUI) {
  bool press = Input::GetMouseButtonDown(0);
  if (!press && Input::touchCount() > 0) press = Input::GetTouch(0).phase == TouchPhase::Began;
  if (!press) return;
  // The mouse stands in for the first touch, so one test serves both.
  isUI(UI::IsPointerOverUI());
}

void Q_GameManager::CubeRayCastDetect() {
  if (!MainCamera) return;
  glm::vec2 pointer = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  ray = MainCamera->ScreenPointToRay(pointer);
  if (!Physics::Raycast(ray, hit, 2000, 1u << kCellLayer)) return;
  SceneObject* hitObject = hit.gameObject();
  AreaItem* cell = hitObject ? hitObject->GetComponent<AreaItem>() : nullptr;
  ResManager* res = ResManager::Instance();
  UIManager* ui = UIManager::Instance();
  const bool inHand = res && res->CurBuildMode;
  if (cell && cell->CubeColor != ItemColor::none && !inHand && ui)
    ui->ShowCurTxtAreaPop(cell->population, cell->starNum, hitObject);
  // After PlaceBuild the tower stays in CurBuildMode until its landing tween ends, but SelectColor
  // is already none, so a press in that time does not move it.
  if (!ui || ui->SelectColor == ItemColor::none) return;
  // A colour without a model (type 5) has nothing to move.
  if (!inHand || !cell) return;
  AreaManager* area = AreaManager::Instance();
  if (!area) return;
  const auto& list = area->CanBuildList;
  if (std::find(list.begin(), list.end(), Ref<AreaItem>(cell)) == list.end()) return;
  CurAreaItem = cell;
  // Show first, hide second: a second tap on the same cell must end with its tower hidden.
  if (HideAreaItem) HideAreaItem->ShowModel();
  if (cell->curBuidObj) {
    HideAreaItem = cell;
    cell->HideModel();
  }
  Transform& model = res->CurBuildMode->transform();
  // The popup takes the tower's position as its foot, so the tower stands on the cell while the
  // popup is placed and is raised only afterwards.
  model.SetPosition(cell->transform().position());
  ui->ClickArea();
  ui->ShowTxtAreaPop(cell->population, curBuildData ? curBuildData->starNum : 0);
  model.SetPosition(model.position() + glm::vec3(0, ResManager::kHoverLift, 0));
}

void Q_GameManager::PlaceBuild() {
  AreaItem* target = CurAreaItem.get();
  if (!target) return;
  ResManager* res = ResManager::Instance();
  UIManager* ui = UIManager::Instance();
  AreaManager* area = AreaManager::Instance();
  SceneObject* model = res ? res->CurBuildMode.get() : nullptr;
  if (model)
    if (auto* mode = model->GetComponent<FloorMode>()) mode->SetMatAlpha();
  // The hover writes the tower's height every frame, so it has to stop before the landing tween
  // takes over.
  if (res) {
    res->SetMatAlpha(1, glm::vec4(1));
    res->StopBuildUpDown();
  }
  int replaced = 0;
  if (target->curBuidObj) {
    target->DestroyModel();
    replaced = 1;
  }
  ClickManager::ClickRecordString("1040 Tower Place", std::to_string(area ? area->CurAreaPop() : 0),
                                  replaced);
  if (ui) {
    target->CubeColor = ui->SelectColor;
    ui->SelectColor = ItemColor::none;
  }
  // The hidden tower was this cell's; it is gone now.
  if (HideAreaItem.get() == target) HideAreaItem.reset();
  if (model) {
    model->transform().SetParent(&target->transform(), true);
    target->curBuidObj = model;
  }
  const int pop = curBuildData ? curBuildData->population : 0;
  const int stars = curBuildData ? curBuildData->starNum : 0;
  // Both totals change by the difference, so they must be updated before the cell's own number is
  // overwritten: a tower of 80 replacing one of 30 takes a total of 500 to 550.
  if (res) res->SetAllPopulation(res->AllPopulation() + pop - target->population);
  if (area) area->SetCurAreaPop(area->CurAreaPop() + pop - target->population);
  target->population = pop;
  target->starNum = stars;
  if (model) {
    glm::vec3 local = model->transform().localPosition();
    model->transform().SetLocalPosition({local.x, local.y, -90});
  }
  if (ui) ui->ShowTxtAreaPop(false);
  if (PlaceEffect) {
    SceneObject& fx = PlaceEffect.Instantiate(&target->transform());
    fx.transform().SetLocalPosition({0, 0, 0});
    effect = &fx;
  }
  if (res && res->PerfectBuild() && res->PerfectFloorEffects) {
    target->curBuidEffect = &MakePerfectEffect(res->PerfectFloorEffects, &target->transform(), *target,
                                               curBuildData ? curBuildData->colorType : 0);
  }
  if (model) {
    // The tween outlives this call. By its end another tower may be in hand, so CurBuildMode is
    // cleared only if it still holds this one.
    Ref<SceneObject> placed = model;
    Tweens::MoveY(model->transform(), target->transform().position().y, 3.0f).OnComplete([this, placed] {
      if (effect) Destroy(effect.get());
      if (auto* r = ResManager::Instance(); r && r->CurBuildMode == placed) r->CurBuildMode.reset();
    });
  }
  // Reads population and stars from the cell, so it comes after they are set.
  SaveBuildMap(*target);
  CurAreaItem.reset();
}

void Q_GameManager::DeleteBuild() {
  if (HideAreaItem) HideAreaItem->ShowModel();
  if (auto* ui = UIManager::Instance()) ui->ShowTxtAreaPop(false);
  if (auto* res = ResManager::Instance()) res->SetMatAlpha(1, glm::vec4(1));
  if (auto* ui = UIManager::Instance()) ui->SelectColor = ItemColor::none;
}

void Q_GameManager::SaveBuildMap(const AreaItem& _areaItem) {
  ResManager* res = ResManager::Instance();
  AreaManager* area = AreaManager::Instance();
  if (!res || !area) return;
  BuildFloorData data;
  data.streetId = area->CurStreetId();
  // With a size of 5, posX 2 and posY 3 give 13. ResetBuildFloor uses this number as the child
  // index in the district's grid, so the two must agree.
  data.areaId = _areaItem.posY + area->CurAreaSize() * _areaItem.posX;
  data.pop = _areaItem.population;
  data.starNum = _areaItem.starNum;
  data.colorType = curBuildData ? curBuildData->colorType : 0;
  data.typeBuildId = res->TypeBuildId();
  data.perfectBuid = res->PerfectBuild();
  auto& list = res->BuildMapDatas().buildFloorDatas;
  // One record per cell and district: a replacement overwrites the old tower's record, so a
  // restore does not count both.
  auto same = std::find_if(list.begin(), list.end(), [&](const BuildFloorData& e) {
    return e.streetId == data.streetId && e.areaId == data.areaId;
  });
  if (same != list.end())
    *same = data;
  else
    list.push_back(data);
  SaveBuildMapDataJson();
}

void Q_GameManager::SaveBuildMapDataJson() {
  if (auto* res = ResManager::Instance()) BuildMapFile::Save(res->BuildMapDatas());
}

void Q_GameManager::LoadBuildMapDataJson() {
  if (auto* res = ResManager::Instance()) BuildMapFile::Load(res->BuildMapDatas());
}

void Q_GameManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, MainCamera, Q_Scene);
  if (curBuildData)
    out.Record("curBuildData", [&](FieldWriter& w) { curBuildData->Describe(w); });
  else
    out.Field("curBuildData", Json());
  OSTREL_FIELDS(out, HideAreaItem, CurAreaItem, effect);
}
