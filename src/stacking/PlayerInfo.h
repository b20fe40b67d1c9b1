#pragma once
// Score and combo counters of the running stacking game, owned by the crane.
struct PlayerInfo {
  int score = 0;
  int combo = 0;
  int perfectCombo = 0;
};
