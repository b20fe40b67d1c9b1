/*
 * Adds up frame steps in a float; counting down does not stop at zero.
 */
#include "flow/GameTimer.h"

void GameTimer::UpdateTimer(float value) {
  if (_timerType == TimerType::Add)
    _timer += value;
  else
    _timer -= value;
}

void GameTimer::StartTimer(int timerValue) {
  _isStartTimer = true;
  _timer = static_cast<float>(timerValue);
}
