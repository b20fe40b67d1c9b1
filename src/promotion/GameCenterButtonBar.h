#pragma once
// Slides the game-center button from where it is laid out to the bar's "ButtonMoveTarget"
// marker, then starts its shake.
#include <glm/glm.hpp>

#include "platform/Routine.h"
#include "platform/UI.h"
#include "promotion/Singleton.h"

namespace GameCenter::GameCenterButton {

class GameCenterButtonBar : public ::GameCenter::Util::Singleton<GameCenterButtonBar> {
 public:
  ostrel::Ref<ostrel::RectTransform> _buttonRectTransform;
  float moveTime = 0.5f;

  void OnCreate() override;
  std::string_view TypeName() const override { return "GameCenterButtonBar"; }
  void Describe(ostrel::FieldWriter& out) const override;

  void StartMove();

 private:
  ostrel::Routine C_Move();

  glm::vec3 _targetPosition{0};
  float _moveSpeed = 0;
  glm::vec3 _originPosition{0};
};

}  // namespace GameCenter::GameCenterButton
