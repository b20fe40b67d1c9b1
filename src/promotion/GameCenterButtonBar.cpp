/*
 * Slides a button left from its starting place to a marker's, then starts the button's shake.
 * OnCreate must read both positions and the speed before StartMove, which puts the button back at
 * its origin and starts C_Move, a routine that takes one step per frame.
 */
#include "promotion/GameCenterButtonBar.h"

#include <limits>

#include "platform/App.h"
#include "promotion/GameCenterButton.h"

using namespace ostrel;

namespace GameCenter::GameCenterButton {

void GameCenterButtonBar::OnCreate() {
  Singleton::OnCreate();
  if (!_buttonRectTransform) return;
  // Without the marker or its rect, _targetPosition keeps the value it already had.
  if (Transform* marker = transform().Find("ButtonMoveTarget"))
    if (auto* rect = marker->gameObject().GetComponent<RectTransform>())
      _targetPosition = glm::vec3(rect->anchoredPosition, 0);
  _originPosition = glm::vec3(_buttonRectTransform->anchoredPosition, 0);
  // From x 300 to 60 at equal height, with moveTime 0.5, the speed is 240 / 0.5 = 480 units per
  // second.
  const float distance = glm::length(_targetPosition - _originPosition);
  // A zero move time jumps to the target on the first step.
  _moveSpeed = moveTime > 0 ? distance / moveTime : std::numeric_limits<float>::max();
  StartMove();
}

void GameCenterButtonBar::StartMove() {
  if (!_buttonRectTransform) return;
  _buttonRectTransform->anchoredPosition = glm::vec2(_originPosition);
  StartRoutine(*this, C_Move());
}

Routine GameCenterButtonBar::C_Move() {
  // Only x moves, and only leftwards: a button at or left of the target skips the loop. The
  // reference is tested again after each wait, as the button may be gone by then.
  while (_buttonRectTransform && _buttonRectTransform->anchoredPosition.x > _targetPosition.x) {
    _buttonRectTransform->anchoredPosition.x -= _moveSpeed * Time::deltaTime();
    co_await NextFrame();
  }
  if (!_buttonRectTransform) co_return;
  // Takes back the last step's overshoot and sets y, which the loop leaves alone.
  _buttonRectTransform->anchoredPosition = glm::vec2(_targetPosition);
  if (GameCenterButton::Instance) GameCenterButton::Instance->StartAnimation();
}

void GameCenterButtonBar::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _buttonRectTransform);
  out.Field("moveTime", Json(moveTime));
  OSTREL_FIELDS(out, _targetPosition, _originPosition);
  out.Field("_moveSpeed", Json(_moveSpeed));
}

}  // namespace GameCenter::GameCenterButton
