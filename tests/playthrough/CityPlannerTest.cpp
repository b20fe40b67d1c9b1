// The bot's city sense: the colour rule as the screen shows it, and where a tower does most good.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/CityPlanner.h"

namespace ostrel::test {
namespace {

// Rows of a district: '.' empty cell, '#' no cell, '1'..'5' a tower of that colour type
// (population 50).
PlannerGrid Grid(std::initializer_list<const char*> rows) {
  PlannerGrid g;
  g.size = std::ssize(rows);
  for (const char* row : rows)
    for (const char* c = row; *c; ++c) {
      PlannerCell cell;
      cell.exists = *c != '#';
      if (*c >= '1' && *c <= '5') {
        cell.colour = *c - '0';
        cell.population = 50;
      }
      g.cells.push_back(cell);
    }
  return g;
}

int At(const PlannerGrid& g, int row, int col) {
  return row * g.size + col;
}

TEST(CityPlanner, ColourRuleNeedsEveryEarlierColourAmongTheFourNeighbours) {
  const PlannerGrid g = Grid({
      "1.2#",
      ".3..",
      "12.4",
      "....",
  });
  struct Case {
    int row, col, type;
    bool ok;
  } cases[] = {
      {3, 3, 1, true},   // the first colour stands anywhere
      {0, 3, 1, false},  // but not where there is no cell
      {0, 1, 2, true},   // red to the left
      {1, 1, 2, false},  // red only diagonally
      {1, 2, 3, false},  // yellow above, green left, no red
      {1, 0, 3, false},  // red on two sides is not red and yellow
      {2, 1, 2, true},   // a cell holding a tower qualifies like an empty one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CityPlanner::Qualifies(g, At(g, c.row, c.col), c.type), c.ok)
        << "cell " << c.row << "," << c.col << " type " << c.type;
  }
  const PlannerGrid four = Grid({
      ".1.",
      "2.3",
      ".4.",
  });
  EXPECT_TRUE(CityPlanner::Qualifies(four, At(four, 1, 1), 4));
  EXPECT_TRUE(CityPlanner::Qualifies(four, At(four, 1, 1), 5));
  EXPECT_FALSE(CityPlanner::Qualifies(four, At(four, 0, 0), 4));  // red and yellow only
}

TEST(CityPlanner, ATowerGoesWhereItLeavesTheMostLaterPlacementsOpen) {
  // A red tower in the middle gives yellow four empty neighbours; in a corner only two.
  const PlannerGrid empty = Grid({"...", "...", "..."});
  const Placement red = CityPlanner::Best(empty, {1}, {50});
  ASSERT_TRUE(red.valid());
  EXPECT_EQ(red.cell, At(empty, 1, 1));
  EXPECT_EQ(CityPlanner::OpenPlacements(empty), 0);

  // The more empty neighbours a red tower gets, the more yellow placements it opens.
  const float centre = CityPlanner::Value(empty, At(empty, 1, 1), 1, 50);
  const float edge = CityPlanner::Value(empty, At(empty, 0, 1), 1, 50);
  const float corner = CityPlanner::Value(empty, At(empty, 0, 0), 1, 50);
  EXPECT_GT(centre, edge);
  EXPECT_GT(edge, corner);

  // Next to a red tower that already feeds yellow spots, yellow wins over one more red that
  // would only use up such a spot.
  const PlannerGrid beside = Grid({
      "#.#",
      ".1.",
      "#.#",
  });
  EXPECT_EQ(CityPlanner::Best(beside, {1, 2}, {50, 50}).type, 2);
}

TEST(CityPlanner, EmptyCellsComeFirstAndAReplacementMustGainPeople) {
  const PlannerGrid g = Grid({
      "11",
      "1.",
  });
  // The one empty cell wins over any tower to build over.
  EXPECT_EQ(CityPlanner::Best(g, {1, 2}, {50, 50}).cell, At(g, 1, 1));

  PlannerGrid full = Grid({"11", "11"});
  full.cells[2].population = 20;
  const Placement over = CityPlanner::BestCell(full, 2, 80, {0, 1, 2, 3});
  ASSERT_TRUE(over.valid());
  EXPECT_EQ(over.cell, 2);                           // the weakest tower makes way
  EXPECT_LT(CityPlanner::Value(full, 2, 2, 10), 0);  // a weaker tower is worth nothing there
  EXPECT_FALSE(CityPlanner::BestCell(full, 3, 80, {0, 1, 2, 3}).valid());  // no yellow beside
}

TEST(CityPlanner, AWorthCountsTheOpeningsOfTheWholeDistrict) {
  // On random districts, two towers put on empty cells differ in worth by ten a placement kept
  // open, counted over every cell of the district after each of them.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    PlannerGrid g;
    g.size = 3 + static_cast<int>(random() % 5);
    for (int i = 0; i < g.size * g.size; ++i) {
      PlannerCell cell;
      const unsigned roll = random() % 20;
      cell.exists = roll >= 3;
      if (roll >= 11) {
        cell.colour = 1 + static_cast<int>(roll % 5);
        cell.population = 50;
      }
      g.cells.push_back(cell);
    }
    auto openAfter = [&g](int cell, int type) {
      PlannerGrid after = g;
      after.cells[cell].colour = type;
      return CityPlanner::OpenPlacements(after);
    };
    for (int type = 1; type <= 5; ++type) {
      int first = -1;
      for (int cell = 0; cell < std::ssize(g.cells); ++cell) {
        if (!g.cells[cell].exists || g.cells[cell].colour >= 1) continue;
        if (first < 0) {
          first = cell;
          continue;
        }
        EXPECT_EQ(CityPlanner::Value(g, cell, type, 40) - CityPlanner::Value(g, first, type, 40),
                  10.0f * static_cast<float>(openAfter(cell, type) - openAfter(first, type)))
            << "round " << round << ", type " << type << ", cells " << first << " and " << cell;
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::test
