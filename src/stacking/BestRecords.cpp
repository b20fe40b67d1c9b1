/*
 * Keeps two integer settings per tower type, one for score and one for combo; a missing key reads
 * as 0.
 */
#include "stacking/BestRecords.h"

#include <algorithm>

#include "platform/Settings.h"

using ostrel::Settings;

namespace best_records {

std::string ScoreKey(int towerType) {
  return "BestScore" + std::to_string(towerType);
}
std::string ComboKey(int towerType) {
  return "BestCombo" + std::to_string(towerType);
}

BestRecord Load(int towerType) {
  return {Settings::GetInt(ScoreKey(towerType), 0), Settings::GetInt(ComboKey(towerType), 0)};
}

// The two figures are judged apart, so a record combo alone is stored but returns false. Ties
// write nothing.
bool Record(int towerType, int score, int combo) {
  const BestRecord old = Load(towerType);
  const bool newBest = score > old.score;
  if (newBest) Settings::SetInt(ScoreKey(towerType), score);
  if (combo > old.combo) Settings::SetInt(ComboKey(towerType), std::max(combo, old.combo));
  return newBest;
}

}  // namespace best_records
