#include "stacking/PopulationBreakdown.h"

#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

std::string PopulationBreakdown::TextFor(int population, int roofBonus) {
  std::string text = std::to_string(population - roofBonus) + " stacking";
  if (roofBonus > 0) text += " + " + std::to_string(roofBonus) + " roof";
  return text;
}

void PopulationBreakdown::OnEnable() {
  auto* label = GetComponent<Text>();
  if (!label) return;
  auto* crane = JORVPlayerController::Instance();
  auto* stack = FloorManager::Instance();
  _shown = TextFor(crane ? crane->Score() : 0, stack ? stack->roofBonus : 0);
  label->SetText(_shown);
}

void PopulationBreakdown::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _shown);
}
