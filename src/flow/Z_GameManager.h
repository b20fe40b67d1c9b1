#pragma once
// The controller of the game flow: owns the game state and raises it to its subscribers every
// frame, advances the stacking-game timer, and switches between the city and the stacking game.
#include <memory>
#include <vector>

#include "flow/GameState.h"
#include "flow/GameTimer.h"
#include "platform/Material.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

class JORVPlayerController;
class FloorManager;

class Z_GameManager : public ostrel::Component {
 public:
  static Z_GameManager* Instance() { return _instance.get(); }

  // Enters the stacking game with the backdrop of street `streetID` (1-based).
  void ShowPlayingScene(int streetID);
  // Returns to the city; with `isInit` the tower built is handed over.
  void ShowStartScene(bool isInit);

  void OnCreate() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "Z_GameManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::SceneObject> jorvScene;
  GameTimer timer{TimerType::Add};
  ostrel::Ref<ostrel::SceneObject> cloudEffect01;
  ostrel::Ref<ostrel::SceneObject> cloudEffect02;
  std::vector<float> _shaderSaturation;
  std::vector<float> _shaderValue;
  std::vector<std::shared_ptr<ostrel::Material>> sceneMaterial;
  glm::vec3 starMapPos{0};
  glm::quat starMapRotate{1, 0, 0, 0};
  glm::vec3 starMapScale{1};
  ostrel::Ref<ostrel::SceneObject> startStreet;
  ostrel::Ref<ostrel::SceneObject> playingStreet;
  std::vector<ostrel::Ref<ostrel::Transform>> setMapPos;
  ostrel::Ref<ostrel::Transform> mapPos;
  std::vector<GameStateDelegate> GameStateEvent;
  // Scene data sets the start value; it must be a state no subscriber reacts to.
  GameState _gameState = GameState::Pause;
  ostrel::Ref<JORVPlayerController> _playerController;
  ostrel::Ref<FloorManager> _floorManager;

 private:
  void SetPlayingSceneInfo(int streetID);
  void SetStartSceneInfo();
  ostrel::Routine HideCloud02();
  ostrel::Routine ReturnToCity(float delay, bool isInit);

  static ostrel::Ref<Z_GameManager> _instance;
};
