// Which cells a tower colour may take: the district masks, the four-neighbour colour rule and
// the markers it drives.
#include <gtest/gtest.h>

#include "CityWorld.h"
#include "city/ColourRule.h"
#include "platform/App.h"

namespace ostrel::test {
namespace {

// The tests look at the colour rule twice: first as plain functions over a set of neighbour
// colours, then through the area manager's searches on the grids of the city. A search writes its
// result into CanBuildList, which Positions flattens to row and column pairs in list order, so
// that a test can compare the order too. MarkerShown reads the marker objects on the cells, whose
// state can outlive the search that lit them. The last tests follow what a change of district does
// to the grid, the population total and the look of the districts.
std::vector<std::pair<int, int>> Positions(const std::vector<ostrel::Ref<AreaItem>>& list) {
  std::vector<std::pair<int, int>> out;
  for (const auto& c : list) out.emplace_back(c->posX, c->posY);
  return out;
}

// The index counts from 0, so tower type 1 has marker 0. Type 5 has no marker of its own, as there
// are only four. A cell that has not yet made its markers reads as not shown instead of being
// indexed out of range.
bool MarkerShown(const AreaItem& cell, int type) {
  return cell.effArea.size() == 4 && cell.effArea[type] && cell.effArea[type]->activeSelf();
}

// The rule on its own, as the build screen and the bot's planner both call it.
TEST(ColourRuleOnItsOwn, ATypeNeedsEveryEarlierColourAmongTheNeighboursAndNothingElse) {
  struct Case {
    int type;
    std::vector<int> neighbours;  // colour types round the cell; 0 an empty cell
    bool allowed;
  };
  // Type n needs colours 1 to n-1 in any order. Type 5 beside 2, 3, 4 and 5 fails because 1 is
  // missing, however many other colours are there. Types 0 and 6 are refused even with four
  // colours around them, so a number out of range never passes for want of a requirement.
  const Case cases[] = {
      {1, {}, true},
      {2, {0, 0, 0, 0}, false},
      {2, {1}, true},
      {3, {1, 1, 1, 1}, false},
      {3, {2, 1}, true},
      {4, {1, 2, 4}, false},
      {4, {3, 2, 1}, true},
      {5, {1, 2, 3, 4}, true},
      {5, {2, 3, 4, 5}, false},
      {0, {1, 2, 3, 4}, false},  // no such type
      {6, {1, 2, 3, 4}, false},
  };
  for (const Case& c : cases) {
    // The set is built up one neighbour at a time, so a repeated colour adds nothing: four
    // neighbours of type 1 still leave type 3 without its type 2.
    ColourSet seen = 0;
    for (int n : c.neighbours) seen = WithColour(seen, n);
    EXPECT_EQ(ColourRuleAllows(c.type, seen), c.allowed) << "type " << c.type;
  }
}

TEST(ColourRuleOnItsOwn, OnlyTheFourDirectNeighboursOnTheGridCount) {
  // '.' an empty cell, '1'..'5' a tower of that colour type.
  const std::vector<std::string> grid = {
      "1.2",
      ".3.",
      "4.5",
  };
  // Off the grid reads as 0, the same as an empty cell. The bounds check is needed because the
  // rule asks for all four neighbours of an edge cell as well.
  auto colourAt = [&grid](int row, int col) {
    if (row < 0 || col < 0 || row >= 3 || col >= 3) return 0;
    const char c = grid[row][col];
    return c == '.' ? 0 : c - '0';
  };
  struct Case {
    int row, col;
    ColourSet seen;
  };
  // Cell (1, 0) for example has 1 above, 4 below, 3 to its right and nothing to its left, which
  // gives the set of 1, 3 and 4. The expected sets go through WithColour so that the table does
  // not depend on how a set is stored.
  const Case cases[] = {
      {1, 1, 0},  // the corners are diagonal
      {0, 1, WithColour(WithColour(WithColour(0, 1), 2), 3)},
      {1, 0, WithColour(WithColour(WithColour(0, 1), 3), 4)},
      {0, 0, 0},  // two empty neighbours, two off the grid
      {2, 1, WithColour(WithColour(WithColour(0, 3), 4), 5)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeighbourColours(c.row, c.col, colourAt), c.seen) << "cell " << c.row << "," << c.col;
}

class ColourRule : public CityWorld {};

TEST_F(ColourRule, DistrictOneHidesItsCornersAndTypeOneFindsTheOtherTwelveInRowOrder) {
  Enter(1);
  EXPECT_EQ(area->CurAreaSize(), 4);
  for (auto [x, y] : {std::pair{0, 0}, {0, 3}, {3, 0}, {3, 3}}) {
    EXPECT_FALSE(Cell(x, y).Show);
    EXPECT_FALSE(Cell(x, y).gameObject().activeSelf());
  }
  ASSERT_TRUE(area->SearchCanBuildAreaType1());
  // The whole vector is compared, so the order counts: x is the outer step and y the inner one. Of
  // the 16 cells the four hidden corners drop out, which leaves 12.
  std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3},
                                               {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}};
  EXPECT_EQ(Positions(area->CanBuildList), expected);
}

// One layout of towers and one question: may a tower of this type go on cell (x, y)? The enum's
// colours stand for types in the order red 1, yellow 2, green 3, blue 4. The type 2 tower that
// texts and other comments call blue is therefore ItemColor::yellow here.
struct RuleCase {
  const char* name;
  std::vector<std::tuple<int, int, ItemColor>> towers;  // on district 2 (4 x 4, all cells)
  int type;
  int x, y;
  bool qualifies;
};

// A tower already on the cell neither blocks it nor helps it: a standing tower may be replaced,
// but its own colour is not one of its neighbours.
TEST_F(ColourRule, ACellQualifiesOnlyByTheColoursOfItsDirectNeighbours) {
  using C = ItemColor;
  const std::vector<RuleCase> cases = {
      {"red diagonal only", {{0, 0, C::red}}, 2, 1, 1, false},
      {"red below", {{2, 1, C::red}}, 2, 1, 1, true},
      {"red and yellow", {{0, 1, C::red}, {1, 2, C::yellow}}, 3, 1, 1, true},
      {"two reds", {{0, 1, C::red}, {1, 2, C::red}}, 3, 1, 1, false},
      {"blue tower on the cell, red beside", {{1, 1, C::blue}, {1, 0, C::red}}, 2, 1, 1, true},
      {"the cell's own red does not count", {{1, 1, C::red}}, 2, 1, 1, false},
      {"type 4 with all three", {{0, 1, C::red}, {1, 0, C::yellow}, {2, 1, C::green}}, 4, 1, 1, true},
      {"type 4 missing green", {{0, 1, C::red}, {1, 0, C::yellow}, {2, 1, C::blue}}, 4, 1, 1, false},
      {"type 5 with four colours",
       {{0, 1, C::red}, {1, 0, C::yellow}, {2, 1, C::green}, {1, 2, C::blue}},
       5,
       1,
       1,
       true},
      {"type 5 on an edge cell has three neighbours",
       {{0, 0, C::red}, {1, 1, C::yellow}, {0, 2, C::green}},
       5,
       0,
       1,
       false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(2);
    // The cases share one district, so all 16 cells are emptied first. Towers left from the case
    // before would otherwise count as neighbours.
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y) Put(x, y, ItemColor::none);
    for (auto [x, y, color] : c.towers) Put(x, y, color);
    // Each type has its own search and the default branch takes type 5. The return values are not
    // used, since the verdict is read from CanBuildList below.
    switch (c.type) {
      case 1:
        area->SearchCanBuildAreaType1();
        break;
      case 2:
        area->SearchCanBuildAreaType2();
        break;
      case 3:
        area->SearchCanBuildAreaType3();
        break;
      case 4:
        area->SearchCanBuildAreaType4();
        break;
      default:
        area->SearchCanBuildAreaType5();
        break;
    }
    auto found = Positions(area->CanBuildList);
    bool listed = std::find(found.begin(), found.end(), std::pair{c.x, c.y}) != found.end();
    EXPECT_EQ(listed, c.qualifies);
  }
}

TEST_F(ColourRule, TheYesNoTestLeavesTheLastSearchAndItsMarkersAlone) {
  Enter(1);
  Step();  // the cells make their markers before their first frame
  ui->Type1BtnClick();
  const size_t before = area->CanBuildList.size();
  ASSERT_EQ(before, 12u);
  // No tower stands in the district, so type 2 lacks its red neighbour everywhere. The question
  // must be answered without touching the 12 cells that the type 1 search listed, because those
  // are what the player still sees marked.
  EXPECT_FALSE(area->CanBuildAreaType2());
  EXPECT_EQ(area->CanBuildList.size(), before);
  EXPECT_TRUE(MarkerShown(Cell(1, 1), 0));

  // The type-5 search keeps the markers of the previous choice too.
  area->SearchCanBuildAreaType5();
  // The search empties the list, yet the type 1 markers stay lit, so after it the markers and the
  // list no longer agree.
  EXPECT_TRUE(area->CanBuildList.empty());
  EXPECT_TRUE(MarkerShown(Cell(1, 1), 0));
  EXPECT_FALSE(MarkerShown(Cell(1, 1), 1));
}

TEST_F(ColourRule, EnteringALargerDistrictResizesTheGridAndSumsItsPopulation) {
  // The populations go in before the district is entered, because the total is summed on entry.
  // Cells 0 and 35 are the first and last of the 6 x 6 grid, so a sum that stops short at either
  // end misses 100.
  CellOf(4, 0).population = 70;
  CellOf(4, 35).population = 30;
  Enter(4);
  EXPECT_EQ(area->CurAreaSize(), 6);
  EXPECT_EQ(area->CurAreaPop(), 100);
  EXPECT_EQ(ui->txtPopulation->text(), "100");
  EXPECT_EQ(ui->IsLandName->text(), "Windmill Ridge");
  EXPECT_FALSE(Cell(1, 2).Show);
  ASSERT_TRUE(area->SearchCanBuildAreaType1());
  // Four of the 36 cells are left out, among them the hidden cell (1, 2).
  EXPECT_EQ(area->CanBuildList.size(), 32u);
}

TEST_F(ColourRule, GoingBetweenDistrictsOfEverySizeGivesEachItsOwnGrid) {
  // Bigger, smaller and back: rows a small district set aside come back sized for the big one.
  for (int id : {5, 1, 3, 5, 2, 4, 1}) {
    Enter(id);
    const int n = area->CurAreaSize();
    // The sizes are asserted before the cells are indexed, so a grid of the wrong size ends the
    // test instead of reading past a row.
    ASSERT_EQ(std::ssize(area->AreaList), n) << id;
    for (int x = 0; x < n; ++x) {
      ASSERT_EQ(std::ssize(area->AreaList[x]), n) << id;
      // Addresses are compared, so a slot must refer to the entered district's own cell. The cell
      // number is x * n + y: in a grid 4 wide, (2, 1) is cell 9.
      for (int y = 0; y < n; ++y) EXPECT_EQ(area->AreaList[x][y].get(), &CellOf(id, x * n + y)) << id;
    }
  }
}

TEST_F(ColourRule, UnknownDistrictNumbersKeepTheCurrentDistrict) {
  Enter(2);
  ostrel::Log::SetMuted(true);
  // 6 and 0 lie just outside the valid numbers 1 to 5. The log is muted for these two calls alone.
  area->SetCurStreetId(6);
  area->SetCurStreetId(0);
  ostrel::Log::SetMuted(false);
  EXPECT_EQ(area->CurStreetId(), 2);
  EXPECT_EQ(area->CurAreaSize(), 4);
}

TEST_F(ColourRule, DistrictLookFollowsTheLockFlags) {
  // The flags go by district, and true means locked. Locking the second takes its colour away
  // (saturation 0) and turns its highlight off, while the open third keeps saturation 1 and the
  // brighter value 1.3.
  area->LoadStreetEffects(false, true, false);
  EXPECT_TRUE(area->StreetEffects[0]->activeSelf());
  EXPECT_FALSE(area->StreetEffects[1]->activeSelf());
  EXPECT_TRUE(area->StreetEffects[2]->activeSelf());
  EXPECT_FLOAT_EQ(area->street2Mats[0]->GetFloat("_saturation"), 0);
  EXPECT_FLOAT_EQ(area->street2Mats[0]->GetFloat("_value"), 1.138f);
  EXPECT_FLOAT_EQ(area->street3Mats[0]->GetFloat("_saturation"), 1);
  EXPECT_FLOAT_EQ(area->street3Mats[0]->GetFloat("_value"), 1.3f);

  // Inside a district (build screen shown) the highlights stay, only the look changes.
  area->ShowStreetEffects(false, false, false);
  EXPECT_FALSE(area->StreetEffects[1]->activeSelf());
  EXPECT_FLOAT_EQ(area->street2Mats[0]->GetFloat("_saturation"), 1);
  // On the home view (build screen hidden) the unlocked district's highlight comes on.
  ui->gameObject().SetActive(false);
  area->ShowStreetEffects(false, false, true);
  EXPECT_TRUE(area->StreetEffects[1]->activeSelf());
  EXPECT_FALSE(area->StreetEffects[2]->activeSelf());
}

}  // namespace
}  // namespace ostrel::test
