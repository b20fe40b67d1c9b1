#include "app/CityPlanner.h"

#include <cstddef>

namespace ostrel {

namespace {
constexpr float kEmptyCell = 1000;  // any empty cell beats building over a tower
constexpr float kPerOpening = 10;   // one more later placement kept open
constexpr float kPerType = 8;       // later colours make a livelier district
constexpr float kPerPerson = 0.5f;
constexpr float kReplaceCost = 20;  // the old tower's effect and model are lost too

template <class F>
void ForNeighbours(const PlannerGrid& g, int cell, F&& f) {
  const int r = cell / g.size, c = cell % g.size;
  const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; ++k) {
    const int nr = r + dr[k], nc = c + dc[k];
    if (nr < 0 || nc < 0 || nr >= g.size || nc >= g.size) continue;
    const int n = nr * g.size + nc;
    if (g.cells[n].exists) f(g.cells[n]);
  }
}
}  // namespace

bool CityPlanner::Qualifies(const PlannerGrid& grid, int cell, int type) {
  if (cell < 0 || cell >= static_cast<int>(grid.cells.size()) || !grid.cells[cell].exists) return false;
  if (type < 1 || type > 5) return false;
  unsigned seen = 0;
  ForNeighbours(grid, cell, [&](const PlannerCell& n) {
    if (n.colour >= 1) seen |= 1u << n.colour;
  });
  for (int need = 1; need < type; ++need)
    if (!(seen & (1u << need))) return false;
  return true;
}

int CityPlanner::OpenPlacements(const PlannerGrid& grid) {
  int open = 0;
  for (int i = 0; i < static_cast<int>(grid.cells.size()); ++i) {
    if (!grid.cells[i].exists || grid.cells[i].colour >= 1) continue;
    for (int type = 2; type <= 4; ++type) open += Qualifies(grid, i, type) ? 1 : 0;
  }
  return open;
}

float CityPlanner::Value(const PlannerGrid& grid, int cell, int type, int population) {
  const PlannerCell& target = grid.cells[cell];
  PlannerGrid after = grid;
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
  std::vector<int> all(grid.cells.size());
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
