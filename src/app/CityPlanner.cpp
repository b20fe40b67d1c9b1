#include "app/CityPlanner.h"

#include <cstddef>

#include "city/ColourRule.h"

namespace ostrel {

namespace {
constexpr float kEmptyCell = 1000;  // any empty cell beats building over a tower
constexpr float kPerOpening = 10;   // one more later placement kept open
constexpr float kPerType = 8;       // later colours make a livelier district
constexpr float kPerPerson = 0.5f;
constexpr float kReplaceCost = 20;  // the old tower's effect and model are lost too
}  // namespace

bool CityPlanner::Qualifies(const PlannerGrid& grid, int cell, int type) {
  if (cell < 0 || cell >= std::ssize(grid.cells) || !grid.cells[cell].exists) return false;
  auto colourAt = [&grid](int r, int c) {
    if (r < 0 || c < 0 || r >= grid.size || c >= grid.size) return 0;
    const PlannerCell& n = grid.cells[r * grid.size + c];
    return n.exists ? n.colour : 0;
  };
  return ColourRuleAllows(type, NeighbourColours(cell / grid.size, cell % grid.size, colourAt));
}

int CityPlanner::OpenPlacements(const PlannerGrid& grid) {
  int open = 0;
  for (int i = 0; i < std::ssize(grid.cells); ++i) {
    if (!grid.cells[i].exists || grid.cells[i].colour >= 1) continue;
    for (int type = 2; type <= 4; ++type) open += Qualifies(grid, i, type) ? 1 : 0;
  }
  return open;
}

float CityPlanner::Value(const PlannerGrid& grid, int cell, int type, int population) {
  const PlannerCell& target = grid.cells[cell];
  // The bot weighs every cell for every type each turn: one scratch grid, refilled, not a copy each.
  static thread_local PlannerGrid after;
  after.size = grid.size;
  after.cells.assign(grid.cells.begin(), grid.cells.end());
  after.cells[cell].colour = type;
  after.cells[cell].population = population;
  const int opened = OpenPlacements(after) - OpenPlacements(grid);
  const float base =
      target.colour < 1 ? kEmptyCell : static_cast<float>(population - target.population) - kReplaceCost;
  return base + kPerOpening * opened + kPerType * type + kPerPerson * population;
}

Placement CityPlanner::BestCell(const PlannerGrid& grid, int type, int population,
                                const std::vector<int>& candidates) {
  Placement best;
  for (int cell : candidates) {
    if (!Qualifies(grid, cell, type)) continue;
    const float v = Value(grid, cell, type, population);
    if (!best.valid() || v > best.value) best = {type, cell, v};
  }
  return best;
}

Placement CityPlanner::Best(const PlannerGrid& grid, const std::vector<int>& types,
                            const std::vector<int>& populations) {
  static thread_local std::vector<int> all;  // every cell, kept: the bot asks every turn
  all.resize(grid.cells.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  Placement best;
  for (std::size_t k = 0; k < types.size(); ++k) {
    const int population = k < populations.size() ? populations[k] : 0;
    Placement p = BestCell(grid, types[k], population, all);
    if (p.valid() && (!best.valid() || p.value > best.value)) best = p;
  }
  return best;
}

}  // namespace ostrel
