#pragma once
// The best score and the best combo of each tower type, kept in the stored settings beside the
// game's own keys, so erasing all data erases them too.
#include <string>

struct BestRecord {
  int score = 0;
  int combo = 0;
};

namespace best_records {

std::string ScoreKey(int towerType);
std::string ComboKey(int towerType);

BestRecord Load(int towerType);

// Keeps the higher of the stored and the given figures; true when the score beat the stored best
// (a first game with any score above zero counts as a new best).
bool Record(int towerType, int score, int combo);

}  // namespace best_records
