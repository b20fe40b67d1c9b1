// The ghost footprint of the tower in hand: it stands on the cell the pointer is over and reads
// valid exactly where the colour rule lets the tower go; the mission card reads the next goal.
#include <gtest/gtest.h>

#include <algorithm>

#include "CityWorld.h"
#include "city/MissionProgress.h"
#include "city/PlacementGhost.h"
#include "data/Global.h"
#include "home/MissionBar.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace ostrel::test {
namespace {

// The fixture builds a ghost by hand and compares it with the game's own search. BringTower fills
// CanBuildList, Hover moves the pointer over a cell and runs a frame, and the ghost then picks its
// cell and switches between its valid and invalid objects. Two further tests check the mission
// goal, first as plain functions and then on a card that refreshes as frames run. Ghost and card
// get their objects before the next frame runs.
class PlacementGhostTest : public CityWorld {
 protected:
  void MakeGhost() {
    SceneObject& root = SceneObject::Create("PlacementGhost");
    ghost = &root.AddComponent<PlacementGhost>();
    ghost->valid = &SceneObject::Create("Valid", &root.transform());
    ghost->invalid = &SceneObject::Create("Invalid", &root.transform());
    // The outline has no parent, unlike the two footprints, so its local scale is also its size in
    // the world. ExpectOutlineFits relies on that.
    ghost->outline = &SceneObject::Create("Outline").transform();
  }
  // The outline's rectangle holds every cell of district `id` with half a cell to spare and no more.
  void ExpectOutlineFits(int id) {
    // An ASSERT in a helper leaves only the helper; the calling test goes on with its next
    // district.
    ASSERT_TRUE(ghost->outline->gameObject().activeSelf()) << id;
    const glm::vec3 at = ghost->outline->position();
    const glm::vec3 half = ghost->outline->localScale() * 0.5f;
    const Transform& grid = area->BuildArea[id - 1]->transform();
    const float halfStep = kCellStep / 2;
    // The reach is the largest distance on each axis from the outline's centre to a cell's centre.
    // For four cells 6 apart it is 9, and half a cell more gives 12, half the outline's width. An
    // outline 1 off centre would have a reach of 10 and fail, so position and size are checked
    // together.
    glm::vec2 reach(0);
    for (int i = 0; i < grid.childCount(); ++i) {
      const glm::vec3 p = grid.GetChild(i)->position();
      reach = glm::max(reach, glm::abs(glm::vec2(p.x - at.x, p.z - at.z)));
    }
    EXPECT_NEAR(reach.x + halfStep, half.x, 1e-3) << id;
    EXPECT_NEAR(reach.y + halfStep, half.z, 1e-3) << id;
  }
  // The pointer moves without a press, so the tower in hand stays where it is. The frame that
  // follows lets the ghost take up the new position.
  void Hover(const AreaItem& cell) {
    const glm::vec3 p = game->MainCamera->WorldToScreenPoint(cell.transform().position());
    InputFeed::PointerMove({p.x, p.y});
    Step();
  }
  PlacementGhost* ghost = nullptr;
};

TEST_F(PlacementGhostTest, OverEveryCellTheGhostIsValidExactlyWhereTheTowerMayGo) {
  using C = ItemColor;
  Enter(2);
  MakeGhost();
  Put(0, 1, C::red);
  Put(1, 0, C::yellow);
  Put(2, 2, C::red);
  Put(3, 3, C::yellow);
  Put(3, 2, C::green);
  {
    // In this layout four cells have both colours beside them: (0, 0), (1, 1), (2, 3) and (3, 2).
    // The last already holds the green tower, so the ghost must read valid over a built cell too.
    const int type = 3;  // needs a red and a yellow neighbour
    BringTower(type, 30, 1, 5);
    ASSERT_EQ(PlacementGhost::TypeInHand(), type);
    // This is a copy, so nothing that happens to the list during the hovering can shift what the
    // ghost is measured against.
    const auto allowed = area->CanBuildList;  // what the tap accepts, from the game's own search
    int valid = 0;
    for (int x = 0; x < area->CurAreaSize(); ++x)
      for (int y = 0; y < area->CurAreaSize(); ++y) {
        AreaItem& cell = Cell(x, y);
        Hover(cell);
        // The cell is asserted first, since the ghost's verdict means nothing for the wrong cell.
        ASSERT_EQ(ghost->cell.get(), &cell) << x << "," << y;
        const bool rule = std::find(allowed.begin(), allowed.end(), Ref<AreaItem>(&cell)) != allowed.end();
        EXPECT_EQ(ghost->accepts, rule) << "type " << type << " at " << x << "," << y;
        EXPECT_EQ(ghost->valid->activeSelf(), rule);
        EXPECT_EQ(ghost->invalid->activeSelf(), !rule);
        valid += rule;
      }
    // Without these bounds a ghost and a search that both said yes, or both said no, to every cell
    // would pass.
    EXPECT_GT(valid, 0) << type;
    EXPECT_LT(valid, 16) << type;
  }
}

TEST_F(PlacementGhostTest, NoTowerInHandNoGhost) {
  Enter(2);
  MakeGhost();
  // The pointer is over a real cell, so only the empty hand can be what keeps the ghost and its
  // outline hidden.
  Hover(Cell(1, 1));
  EXPECT_EQ(PlacementGhost::TypeInHand(), 0);
  EXPECT_FALSE(ghost->cell);
  EXPECT_FALSE(ghost->valid->activeSelf());
  EXPECT_FALSE(ghost->invalid->activeSelf());
  EXPECT_FALSE(ghost->outline->gameObject().activeSelf());
}

// The frame follows the district on screen, not the one it was first fitted to.
TEST_F(PlacementGhostTest, TheOutlineFramesTheDistrictTheTowerInHandBelongsTo) {
  Enter(1);
  MakeGhost();
  BringTower(1, 30, 1, 5);
  ExpectOutlineFits(1);
  for (int id : {3, 2}) {
    Enter(id);
    // The outline is refitted as a frame runs, not by the change of district itself.
    Step();
    ExpectOutlineFits(id);
  }
}

TEST(MissionProgress, TheFirstUnfinishedMissionGivesTheGoalAndTheBarReadsCurrentOverGoal) {
  std::vector<MissionData> missions = {
      {1, "Town", "", true, 100}, {2, "City", "", false, 450}, {3, "Metropolis", "", false, 900}};
  std::string text;
  const struct {
    int population;
    int finished;  // missions finished from the start
    const char* name;
    const char* shown;
  } cases[] = {{120, 1, "City", "120 / 450"},
               {0, 1, "City", "0 / 450"},
               {500, 2, "Metropolis", "500 / 900"},
               {1000, 3, nullptr, ""}};
  for (const auto& c : cases) {
    // Missions are finished from the front: a count of 2 marks Town and City done and leaves
    // Metropolis with its 900.
    for (size_t i = 0; i < missions.size(); ++i) missions[i].isFinish = static_cast<int>(i) < c.finished;
    const MissionGoal goal = NextMissionGoal(missions, c.population);
    // The string is reused from case to case. In the last case every mission is done, and the text
    // must be cleared of the "500 / 900" left in it.
    FormatMissionProgress(goal, text);
    EXPECT_EQ(text, c.shown);
    if (c.name)
      EXPECT_EQ(goal.mission->missionName, c.name);
    else
      EXPECT_EQ(goal.mission, nullptr);
  }
}

TEST_F(PlacementGhostTest, TheMissionCardShowsTheCityPopulationOverTheNextMissionsGoal) {
  SceneObject& card = CreateUIObject("MissionCard", nullptr);
  MissionBar& bar = card.AddComponent<MissionBar>();
  bar.progressTxt = &CreateUIObject("Progress", &card.transform()).AddComponent<Text>();
  bar.nameTxt = &CreateUIObject("Name", &card.transform()).AddComponent<Text>();
  auto& missions = Global::Instance().MissionDataList;
  ASSERT_GE(missions.size(), 2u);
  // 37 and 38 are below the first goal of 80, so setting the population completes no mission here.
  // Only the flag set by hand below moves the card on.
  res->SetAllPopulation(37);
  Step();
  const MissionGoal first = NextMissionGoal(missions, 37);
  ASSERT_NE(first.mission, nullptr);
  EXPECT_EQ(bar.progressTxt->text(), "37 / " + std::to_string(first.mission->unlockPopulation));
  EXPECT_EQ(bar.nameTxt->text(), first.mission->missionName);
  // The goal points into the global mission table, so this write finishes the very mission that
  // the card reads.
  const_cast<MissionData*>(first.mission)->isFinish = true;
  res->SetAllPopulation(38);
  Step();
  const MissionGoal second = NextMissionGoal(missions, 38);
  EXPECT_NE(second.mission, first.mission);
  EXPECT_EQ(bar.progressTxt->text(), "38 / " + std::to_string(second.mission->unlockPopulation));
}

}  // namespace
}  // namespace ostrel::test
