#pragma once
// The district grids and the colour rule: which cells of the current district may take a tower
// of the chosen colour. Also keeps the district's population sum, the per-cell markers and the
// locked or unlocked look of the districts.
#include <memory>
#include <vector>

#include "city/AreaItem.h"
#include "platform/Material.h"
#include "platform/Scene.h"

class AreaManager : public ostrel::Component {
 public:
  static AreaManager* Instance() { return _instance.get(); }

  int CurStreetId() const { return curStreetId; }
  // Makes district `id` (1 to 5) current and binds its cells.
  void SetCurStreetId(int id);
  int CurAreaSize() const { return curAreaSize; }
  int CurAreaPop() const { return curAreaPop; }
  // Stores the value and shows it on the build screen.
  void SetCurAreaPop(int pop);

  // Fill CanBuildList for tower type 1 to 5; true when it is not empty.
  bool SearchCanBuildAreaType1() { return SearchCanBuildAreaType(1); }
  bool SearchCanBuildAreaType2() { return SearchCanBuildAreaType(2); }
  bool SearchCanBuildAreaType3() { return SearchCanBuildAreaType(3); }
  bool SearchCanBuildAreaType4() { return SearchCanBuildAreaType(4); }
  bool SearchCanBuildAreaType5() { return SearchCanBuildAreaType(5); }
  // Whether any cell qualifies, leaving CanBuildList and the markers alone.
  bool CanBuildAreaType2() { return CanBuildAreaType(2); }
  bool CanBuildAreaType3() { return CanBuildAreaType(3); }
  bool CanBuildAreaType4() { return CanBuildAreaType(4); }

  // The colour rule for tower type 1 to 5 on one cell of the current district, with no record
  // left behind (for showing where a tower may go).
  bool Accepts(const AreaItem& cube, int type) const;

  // The existing direct neighbours of `cube` into tempArea; diagonals never count.
  void GetFourDirCube(const AreaItem& cube);
  void CloseAllEffect();

  // Lock flags of districts 1 to 3 (true = locked).
  void LoadStreetEffects(bool street1, bool street2, bool street3);
  void ShowStreetEffects(bool street1, bool street2, bool street3);
  void ShowStreetEffects(int i, bool _show);
  void ScaleStreetEffectsByIndex(int index, bool _show);
  void ShowStreetEffectsByIndex(int index, bool _show);
  void UnLockStreet2();
  void LockStreet2();
  void UnLockStreet3();
  void LockStreet3();

  void ReadBuildFloorInfo();

  // The cell at (posX, posY) of the current district; null outside the grid.
  AreaItem* Cell(int x, int y) const;
  // The mask of district `id`; empty for any other number.
  const std::vector<std::vector<int>>& AreaMap(int id) const;

  void OnCreate() override;
  void OnStart() override { ReadBuildFloorInfo(); }
  std::string_view TypeName() const override { return "AreaManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  using Mats = std::vector<std::shared_ptr<ostrel::Material>>;
  using Mask = std::vector<std::vector<int>>;

  std::vector<ostrel::Ref<ostrel::SceneObject>> BuildArea;
  Mats street1Mats, street2Mats, street3Mats, street4Mats, street5Mats;
  std::vector<std::vector<ostrel::Ref<AreaItem>>> AreaList;
  std::vector<ostrel::Ref<AreaItem>> CanBuildList;
  std::vector<ostrel::Ref<AreaItem>> tempArea;
  std::vector<ostrel::Ref<ostrel::SceneObject>> StreetEffects;
  int curStreetId = 0;
  int curAreaSize = 0;
  Mask areaMap1{{0, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 0}};
  Mask areaMap2{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  Mask areaMap3{{1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}};
  Mask areaMap4{{1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1},
                {1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1}};
  Mask areaMap5{{1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 0},
                {0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1}};
  int curAreaPop = 0;

 private:
  void LoadAreaInfo();
  void ReadAreaInfoToList();
  bool SearchCanBuildAreaType(int type);
  bool CanBuildAreaType(int type);
  // The colour rule for tower type 1 to 5 on one cell.
  bool Qualifies(const AreaItem& cube, int type);
  void ApplyStreetLook(bool street2, bool street3);
  void SetStreetEffect(int index, bool show);

  static ostrel::Ref<AreaManager> _instance;
  // Rows a smaller district left, kept with their room.
  std::vector<std::vector<ostrel::Ref<AreaItem>>> spareRows_;
};
