/*
 * Moves the camera vertically with tweens on its own transform, plus a routine that delays the
 * start of the pan. PanDown and PanUp start each other on completion, so the pan repeats until it
 * is stopped. Stopping takes both steps, killing the tween and stopping the routine, since either
 * may be pending. MoveLoop records the height that PanUp and MoveStartMovePos return to, so it
 * must run before them.
 */
#include "stacking/CamerMove.h"

#include "flow/Z_GameManager.h"
#include "platform/Tween.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

Ref<CamerMove> CamerMove::_instance;

void CamerMove::OnCreate() {
  _instance = this;
  _startPos = transform().position();
}

void CamerMove::Init() {
  loopMoveCor.Stop();
  Tweens::Kill(transform());
  transform().SetPosition(_startPos);
}

void CamerMove::MoveY(float addValue, float time) {
  Tweens::MoveY(transform(), transform().position().y + addValue, time).SetEase(Ease::Linear);
}

void CamerMove::MoveLoop(float delayTime) {
  Tweens::Kill(transform());
  loopMoveCor.Stop();
  startMovePos = transform().position();
  loopMoveCor = StartRoutine(*this, LoopAfter(delayTime));
}

Routine CamerMove::LoopAfter(float delayTime) {
  co_await WaitSeconds(delayTime);
  PanDown();
}

void CamerMove::PanDown() {
  // Turns 4 units above floorEndPos, or above the starting height when that is unset.
  float low = (floorEndPos ? floorEndPos->position().y : _startPos.y) + 4;
  Ref<CamerMove> self(this);
  Tweens::MoveY(transform(), low, moveLoopTime).SetEase(Ease::InOutQuad).SetDelay(0.3f).OnComplete([self] {
    if (self) self->PanUp();
  });
}

void CamerMove::PanUp() {
  Ref<CamerMove> self(this);
  Tweens::MoveY(transform(), startMovePos.y, moveLoopTime)
      .SetEase(Ease::InOutQuad)
      .SetDelay(0.3f)
      .OnComplete([self] {
        if (self) self->PanDown();
      });
}

void CamerMove::StopMove() {
  Tweens::Kill(transform());
  loopMoveCor.Stop();
}

void CamerMove::MoveStartMovePos() {
  Tweens::Kill(transform());
  loopMoveCor.Stop();
  // Play resumes only when the camera is back: one life is added and the state set to Playing
  // before the next floor is created.
  Tweens::MoveY(transform(), startMovePos.y, 1).SetEase(Ease::Linear).OnComplete([] {
    if (auto* crane = JORVPlayerController::Instance()) crane->HP += 1;
    if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::Playing;
    if (auto* stack = FloorManager::Instance()) stack->CreateFloor();
  });
}

void CamerMove::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, floorEndPos, _startPos);
  out.Field("loopMoveCor", loopMoveCor.running());
  OSTREL_FIELDS(out, startMovePos, moveLoopTime);
}
