#pragma once
// The game-center button: opens the recommendation panel (or the native screen) and shakes for a
// while once its bar has slid in.
#include "platform/Animator.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "promotion/Singleton.h"

namespace GameCenter::GameCenterButton {

class GameCenterButton : public ::GameCenter::Util::Singleton<GameCenterButton> {
 public:
  bool UseNativeGameCenter = false;  // always open the native screen
  int AnimationTime = 3;             // seconds of shaking; 0 or less shakes until stopped

  void OnCreate() override;
  std::string_view TypeName() const override { return "GameCenterButton"; }
  void Describe(ostrel::FieldWriter& out) const override;

  void StartAnimation();
  void StopAnimation();
  // Bound to the button.
  void OnGameCenterClick();

 private:
  ostrel::Routine C_StopAfter(float seconds);

  ostrel::Ref<ostrel::Animator> _shake;
  ostrel::Ref<ostrel::RectTransform> _rectTransform;
  ostrel::RoutineHandle _stopRoutine;
};

}  // namespace GameCenter::GameCenterButton
