/*
 * Binds the cells of the current district to AreaList and answers which of them may take a tower.
 * SetCurStreetId comes first: it sizes the rows from the district's mask, then reads the cells in
 * from the scene and sums their population. The searches, the neighbour lookups and the marker
 * clean-up all work on that list, so they see one district at a time. Separately, the street
 * methods switch district highlights and set the material look of districts 2 and 3 from lock
 * flags.
 */
#include "city/AreaManager.h"

#include <algorithm>
#include <string>

#include "city/ColourRule.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "platform/App.h"
#include "platform/Tween.h"

using namespace ostrel;

Ref<AreaManager> AreaManager::_instance;

namespace {
// AreaMap returns a reference, so the empty answer needs an object that outlives the call.
const AreaManager::Mask kNoMask;

void SetLook(const AreaManager::Mats& mats, float saturation, float value) {
  for (const auto& m : mats) {
    if (!m) continue;
    m->SetFloat("_saturation", saturation);
    m->SetFloat("_value", value);
  }
}
}  // namespace

void AreaManager::OnCreate() {
  _instance = this;
  // Room for the biggest district, made now, so showing one never grows a list.
  size_t most = 0;
  // With the masks as declared the longest side is 7, which gives 7 spare rows of 7 and room for
  // 49 buildable cells.
  for (int id = 1; id <= 5; ++id) most = std::max(most, AreaMap(id).size());
  AreaList.reserve(most);
  spareRows_.resize(most);
  for (auto& row : spareRows_) row.reserve(most);
  CanBuildList.reserve(most * most);
  tempArea.reserve(4);
}

const AreaManager::Mask& AreaManager::AreaMap(int id) const {
  switch (id) {
    case 1:
      return areaMap1;
    case 2:
      return areaMap2;
    case 3:
      return areaMap3;
    case 4:
      return areaMap4;
    case 5:
      return areaMap5;
    default:
      return kNoMask;
  }
}

void AreaManager::SetCurStreetId(int id) {
  // An unknown id has an empty mask and is turned away before anything changes, so LoadAreaInfo
  // can count on at least one row.
  if (AreaMap(id).empty()) {
    Log::Warn("there is no district " + std::to_string(id) + "; the current district stays");
    return;
  }
  curStreetId = id;
  LoadAreaInfo();
}

void AreaManager::SetCurAreaPop(int pop) {
  curAreaPop = pop;
  if (auto* ui = UIManager::Instance()) ui->SetAreaPopulation(pop);
}

void AreaManager::LoadAreaInfo() {
  const Mask& mask = AreaMap(curStreetId);
  curAreaSize = std::ssize(mask);
  const auto& streets = Global::Instance().StreetDataList;
  if (curStreetId - 1 < std::ssize(streets)) {
    if (auto* ui = UIManager::Instance()) ui->SetIsLandName(streets[curStreetId - 1].streetName);
  } else {
    Log::Warn("district " + std::to_string(curStreetId) + " has no street entry; its name is not shown");
  }
  // Rows keep their room: a smaller district sets its spare rows aside for the next bigger one.
  while (std::ssize(AreaList) > curAreaSize) {
    spareRows_.push_back(std::move(AreaList.back()));
    AreaList.pop_back();
  }
  // Going from district 5 to 1 puts 3 of 7 rows aside; going back takes them out again. A new row
  // is made just when no spare is left.
  while (std::ssize(AreaList) < curAreaSize) {
    if (spareRows_.empty()) {
      AreaList.emplace_back();
      continue;
    }
    AreaList.push_back(std::move(spareRows_.back()));
    spareRows_.pop_back();
  }
  // Drops the references to the previous district's cells, so a position that gets no cell below
  // reads as null.
  for (auto& row : AreaList) row.assign(curAreaSize, Ref<AreaItem>());
  ReadAreaInfoToList();
}

// The population starts at 0 and grows cell by cell, each step going through SetCurAreaPop so the
// build screen follows. On the error path the sum stays 0 and every entry of AreaList stays null,
// which Cell and the searches accept.
void AreaManager::ReadAreaInfoToList() {
  SetCurAreaPop(0);
  const int index = curStreetId - 1;
  SceneObject* grid = index < std::ssize(BuildArea) ? BuildArea[index].get() : nullptr;
  const int size = curAreaSize;
  if (!grid || grid->transform().childCount() < size * size) {
    Log::Error("district " + std::to_string(curStreetId) + " has no grid of " + std::to_string(size * size) +
               " cells; it stays empty");
    return;
  }
  const Mask& mask = AreaMap(curStreetId);
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      // Cells are the grid's children row by row: in district 3, with size 5, the cell at row 2,
      // column 3 is child 13.
      AreaItem* cell = grid->transform().GetChild(i * size + j)->gameObject().GetComponent<AreaItem>();
      if (!cell) continue;
      cell->posX = i;
      cell->posY = j;
      // A masked-out cell is switched off but still stored, so the list stays square. Show is what
      // keeps it out of the colour rule, both as a place to build and as a neighbour.
      if (mask[i][j] == 0) {
        cell->gameObject().SetActive(false);
        cell->Show = false;
      }
      SetCurAreaPop(CurAreaPop() + cell->population);
      AreaList[i][j] = cell;
    }
  }
}

AreaItem* AreaManager::Cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= std::ssize(AreaList) || y >= std::ssize(AreaList[x])) return nullptr;
  return AreaList[x][y].get();
}

void AreaManager::GetFourDirCube(const AreaItem& cube) {
  tempArea.clear();
  ForEachNeighbour(cube.posX, cube.posY, [this](int x, int y) {
    AreaItem* n = Cell(x, y);
    if (n && n->Show) tempArea.push_back(n);
  });
}

// Does the same test as Accepts but also leaves the cell's neighbours in tempArea. The rule itself
// doesn't read tempArea.
bool AreaManager::Qualifies(const AreaItem& cube, int type) {
  if (!cube.Show) return false;
  GetFourDirCube(cube);
  return Accepts(cube, type);
}

// Type 3 needs types 1 and 2 around it, mask 6: red and yellow neighbours give 2 + 4 = 6 and pass,
// red alone gives 2 and fails. Type 1 needs nothing, so any shown cell passes. A tower already on
// the cell isn't looked at, so callers that need a free cell check that themselves.
bool AreaManager::Accepts(const AreaItem& cube, int type) const {
  if (!cube.Show) return false;
  auto colourAt = [this](int x, int y) {
    const AreaItem* n = Cell(x, y);
    return n && n->Show ? ColourTypeOf(n->CubeColor) : 0;
  };
  return ColourRuleAllows(type, NeighbourColours(cube.posX, cube.posY, colourAt));
}

bool AreaManager::SearchCanBuildAreaType(int type) {
  // Type 5 leaves the markers and the selected button as they are.
  if (type != 5) {
    CloseAllEffect();
    if (auto* ui = UIManager::Instance()) ui->ResetSelectType();
  }
  // Rebuilt from scratch on each search, in row order; its entries belong to the district that was
  // current at that moment.
  CanBuildList.clear();
  for (const auto& row : AreaList)
    for (const auto& cell : row)
      if (cell && Qualifies(*cell, type)) CanBuildList.push_back(cell);
  return !CanBuildList.empty();
}

// Stops at the first cell that fits. tempArea is still overwritten on the way, because Qualifies
// fills it.
bool AreaManager::CanBuildAreaType(int type) {
  for (const auto& row : AreaList)
    for (const auto& cell : row)
      if (cell && Qualifies(*cell, type)) return true;
  return false;
}

void AreaManager::CloseAllEffect() {
  for (const auto& row : AreaList)
    for (const auto& cell : row)
      if (cell) cell->CloseEffArea();
}

void AreaManager::SetStreetEffect(int index, bool show) {
  if (index >= 0 && index < std::ssize(StreetEffects) && StreetEffects[index])
    StreetEffects[index]->SetActive(show);
}

void AreaManager::ApplyStreetLook(bool street2, bool street3) {
  if (street2)
    LockStreet2();
  else
    UnLockStreet2();
  if (street3)
    LockStreet3();
  else
    UnLockStreet3();
}

// A true flag means locked, so its highlight goes off. Unlike ShowStreetEffects, this sets the
// highlights whether or not the build screen is open. District 1's flag drives its highlight
// alone, as it has no locked look.
void AreaManager::LoadStreetEffects(bool street1, bool street2, bool street3) {
  SetStreetEffect(0, !street1);
  SetStreetEffect(1, !street2);
  SetStreetEffect(2, !street3);
  ApplyStreetLook(street2, street3);
}

void AreaManager::ShowStreetEffects(bool street1, bool street2, bool street3) {
  // Inside a district the highlights stay off; the flight home turns them on.
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->gameObject().activeSelf()) {
    SetStreetEffect(0, !street1);
    SetStreetEffect(1, !street2);
    SetStreetEffect(2, !street3);
  }
  // The material look follows the flags even while the highlights are left alone.
  ApplyStreetLook(street2, street3);
}

void AreaManager::ShowStreetEffects(int i, bool _show) {
  SetStreetEffect(i, _show);
}

// Tweens the height to 1 or 0 and keeps the present width and depth. It doesn't activate the
// object, so an inactive highlight needs SetStreetEffect as well.
void AreaManager::ScaleStreetEffectsByIndex(int index, bool _show) {
  if (index < 0 || index >= std::ssize(StreetEffects) || !StreetEffects[index]) return;
  Transform& t = StreetEffects[index]->transform();
  glm::vec3 s = t.localScale();
  s.y = _show ? 1.0f : 0.0f;
  Tweens::Scale(t, s, 1.0f);
}

// The index counts from 0, so district 1 is index 0. Turning a highlight on also clears the cell
// markers.
void AreaManager::ShowStreetEffectsByIndex(int index, bool _show) {
  SetStreetEffect(index, _show);
  if (_show) CloseAllEffect();
}

void AreaManager::UnLockStreet2() {
  SetLook(street2Mats, 1.0f, 1.3f);
}
// Saturation 0 takes the colour out of the locked district; unlocking puts it back to 1 and raises
// the value from 1.138 to 1.3.
void AreaManager::LockStreet2() {
  SetLook(street2Mats, 0.0f, 1.138f);
}
void AreaManager::UnLockStreet3() {
  SetLook(street3Mats, 1.0f, 1.3f);
}
void AreaManager::LockStreet3() {
  SetLook(street3Mats, 0.0f, 1.138f);
}

void AreaManager::ReadBuildFloorInfo() {
  if (auto* game = Q_GameManager::Instance()) game->LoadBuildMapDataJson();
  if (auto* res = ResManager::Instance()) res->ResetBuildFloor();
}

void AreaManager::Describe(FieldWriter& out) const {
  auto cellList = [](FieldWriter& w, const Ref<AreaItem>& c) {
    w.Field("cell", c.get());
    w.Field("posX", c ? c->posX : -1);
    w.Field("posY", c ? c->posY : -1);
  };
  out.List("BuildArea", BuildArea, [](FieldWriter& w, const Ref<SceneObject>& g) { w.Field("object", g); });
  out.List("CanBuildList", CanBuildList, cellList);
  out.List("StreetEffects", StreetEffects, [](FieldWriter& w, const Ref<SceneObject>& e) {
    w.Field("object", e);
    w.Field("active", e && e->activeSelf());
  });
  OSTREL_FIELDS(out, curStreetId, curAreaSize, curAreaPop);
  out.Field("CanBuildCount", static_cast<int>(CanBuildList.size()));
}
