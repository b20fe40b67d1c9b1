/*
 * Shakes the button for a set time and opens the game center on a click. StartAnimation enables
 * the animator and schedules C_StopAfter, which calls StopAnimation. OnCreate must run first to
 * fetch the animator; without one, enabling and disabling are skipped.
 */
#include "promotion/GameCenterButton.h"

#include "promotion/GameCenterManager.h"

using namespace ostrel;
using ::GameCenter::GameCenter::GameCenterManager;

namespace GameCenter::GameCenterButton {

void GameCenterButton::OnCreate() {
  Singleton::OnCreate();
  _shake = GetComponent<Animator>();
  _rectTransform = GetComponent<RectTransform>();
}

void GameCenterButton::StartAnimation() {
  if (_shake) _shake->SetEnabled(true);
  // Cancels an earlier countdown so that a restart gets its full time: with 3 seconds, starts at 0
  // and 2 stop at 5.
  _stopRoutine.Stop();
  if (AnimationTime > 0) _stopRoutine = StartRoutine(*this, C_StopAfter(static_cast<float>(AnimationTime)));
}

Routine GameCenterButton::C_StopAfter(float seconds) {
  co_await WaitSeconds(seconds);
  StopAnimation();
}

void GameCenterButton::StopAnimation() {
  // The identity rotation (w comes first) clears any tilt the shake left on the button.
  transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  if (_shake) _shake->SetEnabled(false);
}

void GameCenterButton::OnGameCenterClick() {
  // The panel is tried only if the native screen is not forced and a manager exists; when
  // ShowGameCenter returns false, the native screen opens instead.
  if (UseNativeGameCenter || !GameCenterManager::Instance || !GameCenterManager::Instance->ShowGameCenter())
    GameCenterManager::ShowNativeGameCenter();
}

void GameCenterButton::Describe(FieldWriter& out) const {
  out.Field("UseNativeGameCenter", Json(UseNativeGameCenter));
  out.Field("AnimationTime", Json(AnimationTime));
  out.Field("_shake", Json(_shake && _shake->enabled()));
}

}  // namespace GameCenter::GameCenterButton
