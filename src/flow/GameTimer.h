#pragma once
// A seconds counter advanced by its owner every frame; counts up or down.

#include <cstdint>

enum class TimerType : int32_t { Minus = 0, Add = 1 };

class GameTimer {
 public:
  explicit GameTimer(TimerType value) : _timerType(value) {}

  // Advances by `value` seconds in the timer's direction, started or not.
  void UpdateTimer(float value);
  void StartTimer(int timerValue);
  void StopTimer() { _isStartTimer = false; }
  // Whole seconds, truncated toward zero.
  int GetTime() const { return static_cast<int>(_timer); }

  float _timer = 0;
  bool _isStartTimer = false;
  TimerType _timerType;
};
