#pragma once
// The colour rule of the city, one copy for the build screen and the autoplay bot's planner: a
// tower of colour type N (1 to 5) may stand on an open cell when its four direct neighbours
// together hold a tower of every colour type before N. Diagonals never count, nor does the tower
// standing on the cell itself.
#include "city/ItemColor.h"

// Colour types seen round a cell, one bit per type: bit 1 for type 1 up to bit 5 for type 5.
using ColourSet = unsigned;

// The colour type (1 to 5) of a cell's tower; 0 for an empty cell.
constexpr int ColourTypeOf(ItemColor color) {
  return color == ItemColor::none ? 0 : static_cast<int>(color) + 1;
}

// Whether a tower of colour type `type` may stand beside towers of the colours in `neighbours`.
constexpr bool ColourRuleAllows(int type, ColourSet neighbours) {
  if (type < 1 || type > 5) return false;
  const ColourSet needed = ((1u << type) - 1) & ~1u;  // types 1 to type - 1
  return (neighbours & needed) == needed;
}

// Calls `visit(row, col)` for the four direct neighbours of (row, col), in the order the rule
// lists them: above, below, left, right (rows first). Cells off the grid are the caller's to skip.
template <class Visit>
void ForEachNeighbour(int row, int col, Visit&& visit) {
  constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : kSteps) visit(row + step[0], col + step[1]);
}

// Adds colour type `type` to `seen`; an empty cell's 0 (or any number outside 1 to 5) adds nothing.
constexpr ColourSet WithColour(ColourSet seen, int type) {
  return type >= 1 && type <= 5 ? seen | 1u << type : seen;
}

// The colour types on the four direct neighbours of (row, col). `colourAt(row, col)` gives the
// colour type of the tower there, and 0 for an empty cell, a missing one or one off the grid.
template <class ColourAt>
ColourSet NeighbourColours(int row, int col, ColourAt&& colourAt) {
  ColourSet seen = 0;
  ForEachNeighbour(row, col, [&](int r, int c) { seen = WithColour(seen, colourAt(r, c)); });
  return seen;
}
