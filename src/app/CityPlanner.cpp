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

// The colour of each cell as `grid` has it, but `changed` holding `colour` instead.
struct WithOne {
  const PlannerGrid& grid;
  int changed = -1;
  int colour = 0;
  int ColourAt(int r, int c) const {
    if (r < 0 || c < 0 || r >= grid.size || c >= grid.size) return 0;
    const int i = r * grid.size + c;
    if (!grid.cells[i].exists) return 0;
    return i == changed ? colour : grid.cells[i].colour;
  }
  bool Qualifies(int cell, int type) const {
    if (cell < 0 || cell >= std::ssize(grid.cells) || !grid.cells[cell].exists) return false;
    return ColourRuleAllows(type, NeighbourColours(cell / grid.size, cell % grid.size,
                                                   [this](int r, int c) { return ColourAt(r, c); }));
  }
  // What cell `i` adds to the open placements: the later colours that may go on it while empty.
  int OpenAt(int i) const {
    if (!grid.cells[i].exists || (i == changed ? colour : grid.cells[i].colour) >= 1) return 0;
    int open = 0;
    for (int type = 2; type <= 4; ++type) open += Qualifies(i, type) ? 1 : 0;
    return open;
  }
};

// The best of `count` cells, the k-th of them `cellAt(k)`.
template <class CellAt>
Placement BestAmong(const PlannerGrid& grid, int type, int population, int count, CellAt&& cellAt) {
  Placement best;
  for (int k = 0; k < count; ++k) {
    const int cell = cellAt(k);
    if (!CityPlanner::Qualifies(grid, cell, type)) continue;
    const float v = CityPlanner::Value(grid, cell, type, population);
    if (!best.valid() || v > best.value) best = {type, cell, v};
  }
  return best;
}
}  // namespace

bool CityPlanner::Qualifies(const PlannerGrid& grid, int cell, int type) {
  return WithOne{grid}.Qualifies(cell, type);
}

int CityPlanner::OpenPlacements(const PlannerGrid& grid) {
  const WithOne as{grid};
  int open = 0;
  for (int i = 0; i < std::ssize(grid.cells); ++i) open += as.OpenAt(i);
  return open;
}

float CityPlanner::Value(const PlannerGrid& grid, int cell, int type, int population) {
  const PlannerCell& target = grid.cells[cell];
  // A tower changes what qualifies only on its own cell and its four neighbours: the change in
  // open placements is counted there, without a changed copy of the grid.
  const WithOne before{grid}, after{grid, cell, type};
  int opened = after.OpenAt(cell) - before.OpenAt(cell);
  ForEachNeighbour(cell / grid.size, cell % grid.size, [&](int r, int c) {
    if (r < 0 || c < 0 || r >= grid.size || c >= grid.size) return;
    opened += after.OpenAt(r * grid.size + c) - before.OpenAt(r * grid.size + c);
  });
  const float base =
      target.colour < 1 ? kEmptyCell : static_cast<float>(population - target.population) - kReplaceCost;
  return base + kPerOpening * opened + kPerType * type + kPerPerson * population;
}

Placement CityPlanner::BestCell(const PlannerGrid& grid, int type, int population,
                                const std::vector<int>& candidates) {
  return BestAmong(grid, type, population, static_cast<int>(candidates.size()),
                   [&candidates](int k) { return candidates[k]; });
}

Placement CityPlanner::Best(const PlannerGrid& grid, const std::vector<int>& types,
                            const std::vector<int>& populations) {
  const int cells = static_cast<int>(grid.cells.size());
  Placement best;
  for (std::size_t k = 0; k < types.size(); ++k) {
    const int population = k < populations.size() ? populations[k] : 0;
    Placement p = BestAmong(grid, types[k], population, cells, [](int cell) { return cell; });
    if (p.valid() && (!best.valid() || p.value > best.value)) best = p;
  }
  return best;
}

}  // namespace ostrel
