/*
 * Splits the crane's score into a stacking part and a roof part each time the object is enabled,
 * and writes the line to the text beside it.
 */
#include "stacking/PopulationBreakdown.h"

#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

void PopulationBreakdown::FormatInto(std::string& out, int population, int roofBonus) {
  out.clear();
  // The population already includes the roof bonus: 160 with a bonus of 40 leaves 120 for
  // stacking.
  out += std::to_string(population - roofBonus);  // short enough for the string's own buffer
  out += " stacking";
  if (roofBonus <= 0) return;
  out += " + ";
  out += std::to_string(roofBonus);
  out += " roof";
}

void PopulationBreakdown::OnEnable() {
  auto* label = GetComponent<Text>();
  if (!label) return;
  auto* crane = JORVPlayerController::Instance();
  auto* stack = FloorManager::Instance();
  FormatInto(_shown, crane ? crane->Score() : 0, stack ? stack->roofBonus : 0);
  label->SetText(_shown);
}

void PopulationBreakdown::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _shown);
}
