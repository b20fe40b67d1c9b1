#pragma once
// The city's resource keeper: the tower model templates and the choice of model for a finished
// tower, the total population and the mission check it drives, the restore of the saved city,
// the hover of the tower in hand and the fading of the city while it is being placed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BuildData.h"
#include "data/BuildMapData.h"
#include "data/MissionData.h"
#include "platform/Material.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "stacking/FloorData02.h"

class ResManager : public ostrel::Component {
 public:
  static ResManager* Instance() { return _instance.get(); }

  int AllPopulation() const { return allPopulation; }
  // Shows the total and runs the mission check.
  void SetAllPopulation(int value);
  BuildMapData& BuildMapDatas();
  void SetBuildMapDatas(BuildMapData map) { buildMapDatas = std::move(map); }
  int TypeBuildId() const { return typeBuildId; }
  void SetTypeBuildId(int id) { typeBuildId = id; }
  bool PerfectBuild() const { return perfectBuild; }
  void SetPerfectBuild(bool perfect) { perfectBuild = perfect; }

  // The model list of colour type 1 to 4; null for any other type (type 5 has no models).
  std::vector<ostrel::Prefab>* ModelList(int colorType);

  // The tower in hand is raised this high over its cell when it moves there, and the hover bobs
  // it this much higher and back.
  static constexpr float kHoverLift = 10.0f;
  static constexpr float kHoverBob = 10.0f;

  void CurBuildUp();
  void StartBuildUpDown();
  void StopBuildUpDown() { startBuildUpDown = false; }
  void SetMatAlpha(float alpha, glm::vec4 setColor);
  void ResetBuildFloor();
  void CheckMission();
  void UpdateMission();
  bool CheackBuildMission(int i, std::vector<BuildData>& blist, MissionData& missionData, int floorType,
                          const std::vector<std::shared_ptr<ostrel::Sprite>>& floorSprite,
                          const std::string& savePath);

  void OnCreate() override;
  void OnStart() override { SetMatAlpha(1, glm::vec4(1)); }
  void OnUpdate() override { UpdateBuildUpDown(); }
  std::string_view TypeName() const override { return "ResManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::SceneObject> CurBuildMode;
  FloorData02 FloorNewBuild;
  std::vector<ostrel::Prefab> Type1BuildList;  // colour type 1
  std::vector<ostrel::Prefab> Type2BuildList;  // colour type 4
  std::vector<ostrel::Prefab> Type3BuildList;  // colour type 3
  std::vector<ostrel::Prefab> Type4BuildList;  // colour type 2
  std::vector<ostrel::Prefab> canBuidEffectList;
  ostrel::Prefab PerfectFloorEffects;
  std::vector<std::shared_ptr<ostrel::Material>> MatAlphas;
  std::vector<std::shared_ptr<ostrel::Sprite>> missionStreetSprites;

  std::optional<BuildMapData> buildMapDatas;
  int allPopulation = 0;
  bool startBuildUpDown = false;
  bool isUp = true;
  glm::vec3 defaultPos{0};
  int typeBuildId = 0;
  bool perfectBuild = false;
  ostrel::Prefab perfectEffect;

 private:
  void UpdateBuildUpDown();
  void CompleteMission(int i, MissionData& m);

  static ostrel::Ref<ResManager> _instance;
};
