/*
 * Turns finished towers and the saved map into models on cells, and population into unlocked
 * missions. CurBuildUp picks the model for the stacking result and leaves it in CurBuildMode,
 * where the hover moves it until placement. Changes of the total go through SetAllPopulation,
 * which updates the display and runs CheckMission; that in turn marks missions finished, unlocks
 * tower levels or districts and saves the tables. ResetBuildFloor rebuilds the city from the saved
 * records by the same route, so missions can complete during a restore.
 */
#include "city/ResManager.h"

#include <cmath>

#include "analytics/ClickManager.h"
#include "city/AreaManager.h"
#include "city/FloorMode.h"
#include "city/PerfectEffect.h"
#include "city/Q_GameManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "data/LoadData.h"
#include "platform/App.h"

using namespace ostrel;

Ref<ResManager> ResManager::_instance;

void ResManager::OnCreate() {
  // The first instance wins; a later one destroys its own object and leaves the pointer alone.
  if (_instance && _instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void ResManager::SetAllPopulation(int value) {
  allPopulation = value;
  if (auto* ui = UIManager::Instance()) ui->SetPopulation(value);
  CheckMission();
}

BuildMapData& ResManager::BuildMapDatas() {
  if (!buildMapDatas) buildMapDatas.emplace();
  return *buildMapDatas;
}

// The list names do not follow the type numbers: type 2 uses Type4BuildList and type 4 uses
// Type2BuildList, so go through this method rather than by name.
std::vector<Prefab>* ResManager::ModelList(int colorType) {
  switch (colorType) {
    case 1:
      return &Type1BuildList;
    case 2:
      return &Type4BuildList;
    case 3:
      return &Type3BuildList;
    case 4:
      return &Type2BuildList;
    default:
      return nullptr;
  }
}

void ResManager::CurBuildUp() {
  // Cleared first, so each early return below leaves no tower in hand.
  CurBuildMode.reset();
  Q_GameManager* game = Q_GameManager::Instance();
  if (!game || !game->curBuildData) return;
  const BuildData& build = *game->curBuildData;
  std::vector<Prefab>* list = ModelList(build.colorType);
  if (!list || list->empty()) return;
  perfectBuild = false;
  // The first failed condition decides. With 10 floors required, 8 floors give model 0 whatever
  // the stars; 10 floors with 2 stars give model 1; 3 stars without a top give 2, with a top 3,
  // and with a gallery as well 4. Only the last two are perfect.
  if (FloorNewBuild.floorNum < build.floorNum) {
    typeBuildId = 0;
  } else if (build.starNum != 3) {
    typeBuildId = 1;
  } else if (!FloorNewBuild.isTop) {
    typeBuildId = 2;
  } else {
    typeBuildId = FloorNewBuild.isGallery ? 4 : 3;
    perfectBuild = true;
  }
  if (typeBuildId >= std::ssize(*list) || !(*list)[typeBuildId]) {
    Log::Error("colour type " + std::to_string(build.colorType) + " has no model " +
               std::to_string(typeBuildId));
    return;
  }
  SceneObject& model = (*list)[typeBuildId].Instantiate();
  if (auto* mode = model.GetComponent<FloorMode>()) mode->SetMatNormal();
  CurBuildMode = &model;
}

void ResManager::StartBuildUpDown() {
  // The current height becomes the bottom of the bob, so the tower must already hang over its
  // cell.
  if (CurBuildMode) defaultPos = CurBuildMode->transform().position();
  startBuildUpDown = true;
  isUp = true;
}

void ResManager::UpdateBuildUpDown() {
  if (!startBuildUpDown || !CurBuildMode) return;
  // Only y is driven; x and z come from the current position, so the bob goes on when a tap moves
  // the tower.
  Transform& t = CurBuildMode->transform();
  const float target = isUp ? defaultPos.y + kHoverBob : defaultPos.y;
  glm::vec3 p = t.position();
  // Covers a share of the remaining distance: at 60 frames a second the share is 0.1, so 10 units
  // away the tower moves 1, then 0.9. Such steps shrink without arriving, hence the snap and turn
  // within 0.01.
  p.y = p.y + (target - p.y) * (Time::deltaTime() * 6);
  if (std::abs(p.y - target) <= 0.01f) {
    p.y = target;
    isUp = !isUp;
  }
  t.SetPosition(p);
}

// The two values are separate: alpha goes to the interface pictures and texts, setColor with its
// own alpha to the city materials.
void ResManager::SetMatAlpha(float alpha, glm::vec4 setColor) {
  for (const auto& m : MatAlphas) {
    if (!m) continue;
    m->SetColor("_Color", setColor);
    // Drawn with the solid city while opaque, so only a faded city pays for blending.
    m->SetRenderQueue(setColor.a < 1 ? ostrel::RenderQueue::Transparent : ostrel::RenderQueue::Opaque);
    m->depthWrite = true;
  }
  if (auto* ui = UIManager::Instance()) ui->SetOtherAlphaImg(alpha);
}

void ResManager::ResetBuildFloor() {
  // The total starts from zero and each restored record adds its share again.
  SetAllPopulation(0);
  if (!buildMapDatas || buildMapDatas->buildFloorDatas.empty()) return;
  AreaManager* area = AreaManager::Instance();
  if (!area) return;
  // Copied: the mission check may run between entries, and nothing here may change the map.
  const std::vector<BuildFloorData> entries = buildMapDatas->buildFloorDatas;
  for (const BuildFloorData& e : entries) {
    // Districts count from 1 in the records, from 0 in BuildArea.
    const int street = e.streetId - 1;
    SceneObject* grid =
        street >= 0 && street < std::ssize(area->BuildArea) ? area->BuildArea[street].get() : nullptr;
    if (!grid || e.areaId < 0 || e.areaId >= grid->transform().childCount()) {
      Log::Warn("a saved tower of district " + std::to_string(e.streetId) + " cell " +
                std::to_string(e.areaId) + " has no cell; it is skipped");
      continue;
    }
    AreaItem* cell = grid->transform().GetChild(e.areaId)->gameObject().GetComponent<AreaItem>();
    if (!cell) continue;
    // Population counts before the model is looked up, so a record without a usable model still
    // adds to the total.
    cell->population = e.pop;
    cell->starNum = e.starNum;
    SetAllPopulation(AllPopulation() + e.pop);
    cell->CubeColor = e.colorType >= 1 && e.colorType <= 4 ? ItemColorOfType(e.colorType) : ItemColor::none;
    if (e.colorType >= 1 && e.colorType <= 4) perfectEffect = PerfectFloorEffects;
    std::vector<Prefab>* list = ModelList(e.colorType);
    if (!list || list->empty()) continue;
    if (e.typeBuildId < 0 || e.typeBuildId >= std::ssize(*list) || !(*list)[e.typeBuildId]) {
      Log::Warn("a saved tower names model " + std::to_string(e.typeBuildId) + ", which its colour lacks");
      continue;
    }
    SceneObject& model = (*list)[e.typeBuildId].Instantiate();
    Transform& mt = model.transform();
    mt.SetPosition(cell->transform().position());
    mt.SetParent(&cell->transform(), true);
    glm::vec3 local = mt.localPosition();
    mt.SetLocalPosition({local.x, local.y, 0});
    cell->curBuidObj = &model;
    if (e.perfectBuid && perfectEffect)
      cell->curBuidEffect = &MakePerfectEffect(perfectEffect, &mt, *cell, e.colorType);
  }
}

void ResManager::UpdateMission() {
  for (const MissionData& m : Global::Instance().MissionDataList) {
    // Progress belongs to the first unfinished mission: 150 people of 600 fill a quarter. A goal
    // of 0 shows full rather than dividing by zero.
    if (m.isFinish) continue;
    if (auto* ui = UIManager::Instance())
      ui->SetMissionPopValue(
          m.unlockPopulation != 0 ? static_cast<float>(AllPopulation()) / m.unlockPopulation : 1.0f);
    return;
  }
}

void ResManager::CompleteMission(int i, MissionData& m) {
  Global& g = Global::Instance();
  m.isFinish = true;
  if (i < std::ssize(g.missionFinishList)) g.missionFinishList[i] = 1;
}

// Completes at most one mission per call. For each unfinished one it tries tower tables 1 to 4,
// then table 5, then the districts, and returns at the first entry with the same mission number
// whose goal is reached. A mission out of reach does not block those after it.
void ResManager::CheckMission() {
  if (AllPopulation() <= 0) return;
  UpdateMission();
  Global& g = Global::Instance();
  UIManager* ui = UIManager::Instance();
  static const std::vector<std::shared_ptr<Sprite>> kNoSprites;
  for (int i = 0; i < std::ssize(g.MissionDataList); ++i) {
    MissionData& m = g.MissionDataList[i];
    if (m.isFinish) continue;
    for (int n = 1; n <= 4; ++n) {
      const auto& sprites = ui ? ui->TypeSpriteNormal(n) : kNoSprites;
      if (CheackBuildMission(i, *g.BuildDataList(n), m, n, sprites, "BuildDataCfg" + std::to_string(n)))
        return;
    }
    for (BuildData& e : g.BuildDataList5) {
      if (e.missionId != m.missionId || e.unlockPopulation > AllPopulation()) continue;
      CompleteMission(i, m);
      e.isLock = false;
      if (ui) ui->ShowMissionPanel(m.missionName, m.missionDescribe, nullptr, false);
      if (auto* load = LoadData::Instance()) {
        load->SaveBuildData("BuildDataCfg5");
        load->SaveMissionData();
      }
      // Replaces the ratio UpdateMission set at the start of this check.
      if (ui) ui->SetMissionPopValue(1);
      ClickManager::ClickRecordInt("1030 Mission Complete", m.missionId, AllPopulation());
      return;
    }
    for (int k = 0; k < std::ssize(g.StreetDataList); ++k) {
      StreetData& s = g.StreetDataList[k];
      if (s.missionId != m.missionId || s.unlockPopulation > AllPopulation()) continue;
      CompleteMission(i, m);
      s.isLock = false;
      if (k < std::ssize(g.streetLockList)) g.streetLockList[k] = false;
      std::shared_ptr<Sprite> picture =
          k < std::ssize(missionStreetSprites) ? missionStreetSprites[k] : nullptr;
      if (ui) {
        ui->ShowMissionPanel(m.missionName, m.missionDescribe, picture, true);
        ui->RefreshStreetLock();
      }
      if (auto* area = AreaManager::Instance()) area->ShowStreetEffects(k, true);
      if (auto* load = LoadData::Instance()) {
        load->SaveStreetData();
        load->SaveMissionData();
      }
      if (ui) ui->SetMissionPopValue(1);
      ClickManager::ClickRecordInt("1030 Mission Complete", m.missionId, AllPopulation());
      return;
    }
  }
}

// Returns true once it has completed the mission, which tells CheckMission to stop.
bool ResManager::CheackBuildMission(int i, std::vector<BuildData>& blist, MissionData& missionData,
                                    int floorType, const std::vector<std::shared_ptr<Sprite>>& floorSprite,
                                    const std::string& savePath) {
  BuildData* found = nullptr;
  for (BuildData& e : blist)
    if (e.missionId == missionData.missionId && e.unlockPopulation <= AllPopulation()) {
      found = &e;
      break;
    }
  if (!found) return false;
  CompleteMission(i, missionData);
  found->isLock = false;
  // Roof and balcony choose the picture: neither 0, roof 1, both 3. A balcony without a roof gets
  // no picture.
  int variant = -1;
  if (!found->hasRoof && !found->hasBalcony)
    variant = 0;
  else if (found->hasRoof && !found->hasBalcony)
    variant = 1;
  else if (found->hasRoof && found->hasBalcony)
    variant = 3;
  std::shared_ptr<Sprite> picture =
      variant >= 0 && variant < std::ssize(floorSprite) ? floorSprite[variant] : nullptr;
  if (auto* ui = UIManager::Instance()) {
    ui->ShowMissionPanel(missionData.missionName, missionData.missionDescribe, picture, false);
    // CheckTypeSprite later points the finger at this type's button.
    ui->newTypeFloor = floorType;
  }
  if (auto* load = LoadData::Instance()) {
    load->SaveBuildData(savePath);
    load->SaveMissionData();
  }
  if (auto* ui = UIManager::Instance()) ui->SetMissionPopValue(1);
  ClickManager::ClickRecordInt("1030 Mission Complete", missionData.missionId, AllPopulation());
  return true;
}

void ResManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, CurBuildMode);
  out.Record("FloorNewBuild", [&](FieldWriter& w) { FloorNewBuild.Describe(w); });
  OSTREL_FIELDS(out, allPopulation, startBuildUpDown, isUp, defaultPos, typeBuildId, perfectBuild);
  if (!buildMapDatas) {
    out.Field("buildMapDatas", Json());
    return;
  }
  out.Record("buildMapDatas", [&](FieldWriter& w) {
    w.List("buildFloorDatas", buildMapDatas->buildFloorDatas, [](FieldWriter& f, const BuildFloorData& e) {
      f.Field("streetId", e.streetId);
      f.Field("areaId", e.areaId);
      f.Field("colorType", e.colorType);
      f.Field("pop", e.pop);
      f.Field("starNum", e.starNum);
      f.Field("typeBuildId", e.typeBuildId);
      f.Field("perfectBuid", e.perfectBuid);
    });
  });
}
