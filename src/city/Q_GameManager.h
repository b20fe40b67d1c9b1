#pragma once
// The city controller for the tower in hand: holds the chosen tower type, receives the result of
// its stacking game, turns taps on the island into cell choices and places the tower. It also
// reads and writes the city map file and records the app's run and exit events.
#include <functional>

#include "city/AreaItem.h"
#include "data/BuildData.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "stacking/FloorData02.h"

class Q_GameManager : public ostrel::Component {
 public:
  static Q_GameManager* Instance() { return _instance.get(); }

  // Cells are picked on this layer only.
  static constexpr int kCellLayer = 9;

  // The tower's floors, population (the stacking game's score) and stars go to the city.
  void SetCurBuidData(const FloorData02& setCurFloor, int setPop, int setStarNum);
  void SetCurAreaItem(AreaItem* item);
  void PlaceBuild();
  void DeleteBuild();
  void SaveBuildMap(const AreaItem& _areaItem);
  void SaveBuildMapDataJson();
  void LoadBuildMapDataJson();
  void CubeRayCastDetect();
  // On a new press, tells `isUI` whether the pointer is over the interface.
  void CheackUI(const std::function<void(bool)>& isUI);

  void OnCreate() override;
  void OnUpdate() override;
  void OnAppQuit() override;
  std::string_view TypeName() const override { return "Q_GameManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Camera> MainCamera;
  ostrel::Ref<ostrel::SceneObject> Q_Scene;
  // An element of a Global build table, shared by reference.
  BuildData* curBuildData = nullptr;
  ostrel::Ray ray;
  ostrel::RaycastHit hit;
  ostrel::Ref<AreaItem> HideAreaItem;
  ostrel::Ref<AreaItem> CurAreaItem;
  ostrel::Prefab PlaceEffect;
  ostrel::Ref<ostrel::SceneObject> effect;

 private:
  static ostrel::Ref<Q_GameManager> _instance;
};
