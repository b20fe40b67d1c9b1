#pragma once
// The autoplay bot's city sense: which tower type to build next in a district and on which cell
// to put it, by the colour rule as a player learns it from the screen. A placement is worth most
// when it takes an empty cell and leaves the most empty cells open to later colours.
#include <vector>

namespace ostrel {

struct PlannerCell {
  bool exists = true;
  int colour = -1;  // colour type of the tower standing there (1 red .. 5), -1 for an empty cell
  int population = 0;
};

// One district, row-major, `size` by `size`.
struct PlannerGrid {
  int size = 0;
  std::vector<PlannerCell> cells;
  const PlannerCell& at(int i) const { return cells[i]; }
};

struct Placement {
  int type = 0;   // colour type 1..4; 0 when nothing is worth building
  int cell = -1;  // row-major index
  float value = 0;
  bool valid() const { return type > 0 && cell >= 0; }
};

class CityPlanner {
 public:
  // Whether a tower of colour type `type` may stand on `cell`: its four direct neighbours hold
  // every earlier colour.
  static bool Qualifies(const PlannerGrid& grid, int cell, int type);
  // Placements still open on empty cells for the later colours (types 2 to 4), counted per cell
  // and type; what a good placement keeps high.
  static int OpenPlacements(const PlannerGrid& grid);
  // The worth of putting a tower of `type` with `population` people on `cell`.
  static float Value(const PlannerGrid& grid, int cell, int type, int population);
  // The best type and cell of `types`, where `populations[k]` is the expected people of a tower of
  // `types[k]`; an invalid placement when no cell qualifies for any of them.
  static Placement Best(const PlannerGrid& grid, const std::vector<int>& types,
                        const std::vector<int>& populations);
  // The best cell among `candidates` for a tower in hand.
  static Placement BestCell(const PlannerGrid& grid, int type, int population,
                            const std::vector<int>& candidates);
};

}  // namespace ostrel
