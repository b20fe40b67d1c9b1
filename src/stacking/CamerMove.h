#pragma once
// The stacking game's camera: rises and sinks with the tower, pans over the finished tower behind
// the result screens, and brings the game back after a revive.
#include "platform/Routine.h"
#include "platform/Scene.h"

class CamerMove : public ostrel::Component {
 public:
  static CamerMove* Instance() { return _instance.get(); }

  void Init();
  void MoveY(float addValue, float time);
  void MoveLoop(float delayTime);
  void StopMove();
  void MoveStartMovePos();

  void OnCreate() override;
  std::string_view TypeName() const override { return "CamerMove"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Transform> floorEndPos;
  glm::vec3 _startPos{0};
  ostrel::RoutineHandle loopMoveCor;
  glm::vec3 startMovePos{0};
  float moveLoopTime = 3;

 private:
  ostrel::Routine LoopAfter(float delayTime);
  void PanDown();
  void PanUp();

  static ostrel::Ref<CamerMove> _instance;
};
