#pragma once
// The tower of one stacking game: set-up for the chosen tower type, the next floor on the crane,
// fixing and scoring each landed floor, the win, the knock-off after a miss, the sway of the stack,
// the landing effects and the crowd.
//
// Sections: [Set-up and floors] [Sway and effects] [Crowd]
#include <string>
#include <vector>

#include "flow/GameState.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "stacking/FloorData02.h"
#include "stacking/FloorInfo.h"
#include "stacking/FloorPrefab.h"
#include "stacking/SetPlayerInfo.h"

class Floor;
class PlayingPanel;
class WinPanel;
class GameOverPanel;
class NPCModel;

class FloorManager : public ostrel::Component {
 public:
  enum class EffectType : int32_t { FloorEffect = 0, ComboEffect = 1 };
  struct EffectInfo01 {
    int id = 0;
    ostrel::RoutineHandle routine;
  };

  static FloorManager* Instance() { return _instance.get(); }

  int MaxFloorNum() const { return _maxFloorNum; }
  int CurrentHeight() const { return _currentIndex; }

  // [Set-up and floors]
  void SetEvent();
  void CreateFloor();
  bool IsLast2Floor() const { return _maxFloorNum == _currentIndex + 2; }
  void AddFloor(FloorInfo& value, FloorAnimType floorAnimType, bool isLeftAnim, int getScore, float widthP);
  // Knocks off up to `num` loose floors from the top, then takes a life.
  ostrel::Routine DestroyFloorAnim(int num, float animTime);
  void SetGameInfoByFloorNum(int num, bool isUp);
  void ClearFloor();
  void GameOver();

  // [Sway and effects]
  void PlayFloorRotateAnim(ostrel::Transform& tempFloor, bool isLeft);
  void PlayFloorScaleAnim(ostrel::Transform& tempFloor);
  void PlayEffect01(glm::vec3 targetPos, EffectType effectType, float delayTime);
  void SetComboGoldenEffect(bool isShow);

  // [Crowd]
  void CreateNPC(int num, ostrel::Transform& targetPos);

  void OnCreate() override;
  std::string_view TypeName() const override { return "FloorManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Tuning (scene data may replace any of these).
  float destroyValue = 2;
  float comboValue = 8;
  float comboTimer = 5;
  float comboMinusValue = 1;
  float comboLeastValue = 2;
  float addForceYValue = 100;
  float addForceXValue = 80;
  float limitForceXValue = 20;
  int setLimitValue01 = 5;
  float disValue01 = 0.4f;
  float disValue02 = 2;
  float comboDefault = 0.1f;
  float rotateValue = 9;
  float rotateSpeed = 2;
  float sRotateValue = 2;
  std::string playerInfoTXT;  // resource path of the swing-tuning table

  std::vector<::SetPlayerInfo> _setPlayerInfoList;
  int _pIndex = 0;
  int _lastPIndex = 0;
  std::vector<FloorInfo> floorList;
  FloorData02 floorData02;
  ostrel::Ref<ostrel::Transform> listPos;
  ostrel::Ref<Floor> _currentFloor;
  FloorInfo _firstFloor;
  std::vector<FloorPrefab> floorPrefabs;
  int _prefabIndex = 1;
  int _maxFloorNum = 100;
  bool _isFloorTop = true;
  bool _isGallery = true;
  int curGalleryNum = 0;
  // What the roof's landing added to the score this game (0 until it lands); shown, never used.
  int roofBonus = 0;
  ostrel::Ref<ostrel::Transform> headPos;
  ostrel::Prefab goldenEffect;
  int _currentIndex = 0;
  bool isInit = false;
  ostrel::Ref<PlayingPanel> _playingPanel;
  ostrel::Ref<WinPanel> _winPanel;
  ostrel::Ref<GameOverPanel> _gameOverPanel;

  // Sway records, one entry per floor of floorList.
  std::vector<float> xFloorPos;
  std::vector<float> yFloorPos;
  std::vector<float> zAngle;
  std::vector<float> xfloorDis;
  std::vector<float> s2RotateValue;
  std::vector<float> _floorRotateValue;
  float _rotateTimer = 0;
  std::vector<ostrel::Ref<ostrel::SceneObject>> effectList;
  std::vector<EffectInfo01> effectInfo01;

  std::vector<ostrel::Prefab> npcModelList;
  ostrel::Prefab npcEffect;

  // The grade of every landing of this stacking game after the ground floor, -1 for a miss; for
  // the autoplay summary and the dump.
  std::vector<int> landingGrades;

 private:
  void GameStateEvent(GameState gameState);
  void Init();
  void SetFloorType();
  void Playing();
  void FloorInfoListClear();
  void FloorInfoListReMove(int index);
  void FloorDownDestroy(ostrel::Transform& floor, glm::vec3 offset, glm::vec3 euler, float animTime);
  ostrel::Routine HideEffect(int index, float delayTime);
  // Ends the landing effects and removes the crowd figures with their sparkles.
  void ClearEffectsAndCrowd();
  const FloorPrefab* CurrentPrefab() const;

  // The figures spawned and not yet gone; they end themselves unless the game is left first.
  std::vector<ostrel::Ref<NPCModel>> _crowd;

  static ostrel::Ref<FloorManager> _instance;
};
