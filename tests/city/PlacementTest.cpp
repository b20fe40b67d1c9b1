// The tower in hand: the model chosen from the stacking result, hovering over an allowed cell,
// taps moving it, placing with its population, event and city map entry, and discarding.
#include <gtest/gtest.h>

#include "CityWorld.h"
#include "city/FloorMode.h"
#include "data/BuildMapData.h"
#include "data/BuildMapFile.h"
#include "data/Global.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace ostrel::test {
namespace {

// Each test takes a tower through part of its life. BringTower chooses the model and lets it
// hover, a tap moves it by changing the game's CurAreaItem, and then BtnPlaceIt commits it or
// BtnDelete drops it. Committing changes the cell, the district and city totals, the event log and
// the saved map, and the tests check these against each other. The model needs 3 s to come down,
// so tests that look at the empty hand or the finished cell wait for that first.
class Placement : public CityWorld {
 protected:
  // Reads the file anew on each call, so it shows what is on disk and not what the game holds in
  // memory. ASSERT cannot be used in a function that returns a value, so a missing or unreadable
  // file is reported and an empty map returned.
  BuildMapData SavedMap() {
    auto text = ostrel::Files::ReadText(ostrel::Files::DataPath(BuildMapFile::kFileName));
    EXPECT_TRUE(text.has_value());
    auto map = BuildMapData::FromFileText(text.value_or(""));
    EXPECT_TRUE(map.has_value());
    return map.value_or(BuildMapData());
  }
  // Moves the tower in hand to cell (x, y) and places it.
  std::string PlaceOn(int x, int y) {
    // The tap must have been accepted before the button is pressed, or the tower would go down on
    // the cell it hovered over before. Only the placing runs inside the capture, so the returned
    // text holds its events alone.
    TapCell(x, y);
    EXPECT_EQ(game->CurAreaItem.get(), &Cell(x, y));
    return CaptureLog([&] { ui->BtnPlaceIt(); }).text;
  }
};

// The floors come first: 5 of the 6 asked for give model 0 whatever else was reached. Two stars
// then stop at model 1. With three stars the top decides between model 2 and the perfect ones, and
// the gallery lifts 3 to 4 but counts for nothing without the top.
TEST_F(Placement, TheStackingResultChoosesTheModel) {
  struct Case {
    int floors, stars;
    bool top, gallery;
    int model;
    bool perfect;
  };
  // Red level 1 asks for 6 floors.
  const Case cases[] = {{5, 3, true, true, 0, false},
                        {6, 2, true, true, 1, false},
                        {7, 3, false, true, 2, false},
                        {6, 3, true, false, 3, true},
                        {6, 3, true, true, 4, true}};
  Enter(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    BringTower(1, 40, c.stars, c.floors, c.top, c.gallery);
    ASSERT_TRUE(res->CurBuildMode);
    EXPECT_EQ(res->CurBuildMode->name(), "Tower1-" + std::to_string(c.model));
    EXPECT_EQ(res->TypeBuildId(), c.model);
    EXPECT_EQ(res->PerfectBuild(), c.perfect);
    // Discarding empties the hand, so that the next case starts with no tower left over.
    ui->BtnDelete();
    Step();
  }
}

TEST_F(Placement, AFinishedTowerHoversOverAnAllowedCellWithItsPopup) {
  Enter(1);
  BringTower(1, 80, 2, 6);
  ASSERT_TRUE(res->CurBuildMode);
  AreaItem* target = game->CurAreaItem.get();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->Show);
  EXPECT_TRUE(ui->UIPlace->activeSelf());
  EXPECT_FALSE(ui->UIPlay->activeSelf());
  EXPECT_FALSE(ui->BtnBackMain->interactable);
  // The cell is empty, so the change shown is the tower's whole population.
  EXPECT_EQ(ui->txtAreaPop->text(), "+80");
  EXPECT_TRUE(ui->areaPopPos->gameObject().activeSelf());
  // Two stars fill the images 0 and 1 and leave image 2 empty.
  EXPECT_EQ(ui->starImageList[1]->sprite->name, "star-full");
  EXPECT_EQ(ui->starImageList[2]->sprite->name, "star-empty");
  // The shared material is half transparent while a tower is in hand. Placing and discarding must
  // both set it back to opaque.
  EXPECT_EQ(res->MatAlphas[0]->GetColor("_Color"), glm::vec4(1, 1, 1, 0.5f));
  // First tower ever: the guide text and the finger on an empty cell.
  EXPECT_TRUE(ui->mDialogTip->gameObject().activeSelf());
  EXPECT_EQ(ui->mDialogTip->content->text(), Global::Instance().dialogList[1]);
  EXPECT_TRUE(ui->FingerFloor->activeSelf());
  EXPECT_TRUE(ui->FingerGo->activeSelf());

  // It bobs between its first height and the bob's rise above.
  const float base = target->transform().position().y + ResManager::kHoverLift;
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 120; ++i) {
    Step();
    float y = res->CurBuildMode->transform().position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(lowest, base, 0.5f);
  EXPECT_NEAR(highest, base + ResManager::kHoverBob, 0.01f);

  // The first placement thanks the player with the next guide text.
  TapCell(1, 1);
  EXPECT_FALSE(ui->FingerFloor->activeSelf());
  EXPECT_TRUE(ui->Finger->activeSelf());
  ui->BtnPlaceIt();
  EXPECT_EQ(ui->mDialogTip->content->text(), Global::Instance().dialogList[2]);
  EXPECT_EQ(ostrel::Settings::GetInt("FirstPlace"), 1);
}

TEST_F(Placement, TapsMoveTheTowerOnlyBetweenAllowedCells) {
  Enter(1);
  // The only red tower stands on (1, 1), so its direct neighbours are the cells that accept type
  // 2.
  Put(1, 1, ItemColor::red, 50);
  BringTower(2, 60, 1, 6);  // blue: only beside the red tower
  ASSERT_TRUE(res->CurBuildMode);
  TapCell(1, 2);
  EXPECT_EQ(game->CurAreaItem.get(), &Cell(1, 2));
  EXPECT_EQ(ostrel::Settings::GetInt("FirstFloor"), 1);
  glm::vec3 at = res->CurBuildMode->transform().position();
  EXPECT_FLOAT_EQ(at.x, Cell(1, 2).transform().position().x);
  // The tower is bobbing, so its height can be anywhere from the lift upwards; only the lower
  // limit is checked.
  EXPECT_GE(at.y, Cell(1, 2).transform().position().y + ResManager::kHoverLift - 0.01f);
  TapCell(2, 3);  // no red neighbour
  // A refused tap leaves the tower on its last allowed cell instead of dropping or hiding it.
  EXPECT_EQ(game->CurAreaItem.get(), &Cell(1, 2));
  TapCell(0, 0);  // hidden corner
  EXPECT_EQ(game->CurAreaItem.get(), &Cell(1, 2));
}

TEST_F(Placement, PlacingOnAnEmptyCellRecordsTheOldDistrictPopulationAndAddsTheTower) {
  Enter(1);
  // The 300 belongs to no tower: both totals are set by hand so that old and new can be told
  // apart. The city's field is written directly because SetAllPopulation would also complete a
  // mission.
  area->SetCurAreaPop(300);
  res->allPopulation = 300;
  BringTower(1, 120, 2, 6);
  std::string log = PlaceOn(2, 2);
  // The event carries the district's population from before the placing, 300 and not 420. Its last
  // number is 0 for an empty cell and 1 when a tower is replaced.
  EXPECT_NE(log.find("name:1040 Tower Place values:300 valuei:0"), std::string::npos) << log;
  EXPECT_EQ(area->CurAreaPop(), 420);
  EXPECT_EQ(res->AllPopulation(), 420);
  EXPECT_EQ(Cell(2, 2).CubeColor, ItemColor::red);
  EXPECT_EQ(Cell(2, 2).population, 120);
  EXPECT_EQ(Cell(2, 2).starNum, 2);
  EXPECT_EQ(ui->SelectColor, ItemColor::none);
  EXPECT_FALSE(ui->areaPopPos->gameObject().activeSelf());
  EXPECT_EQ(res->MatAlphas[0]->GetColor("_Color"), glm::vec4(1));
  ASSERT_TRUE(Cell(2, 2).curBuidObj);
  // The model belongs to the cell from the moment it is placed, while it is still coming down.
  EXPECT_EQ(Cell(2, 2).curBuidObj->transform().parent(), &Cell(2, 2).transform());

  // The tower drops onto its cell over 3 s; then the hand is empty and the effect gone.
  ASSERT_TRUE(game->effect);
  Wait(3.1f);
  EXPECT_FALSE(res->CurBuildMode);
  EXPECT_FALSE(game->effect);
  EXPECT_NEAR(Cell(2, 2).curBuidObj->transform().position().y, Cell(2, 2).transform().position().y, 1e-3);

  BuildMapData map = SavedMap();
  ASSERT_EQ(map.buildFloorDatas.size(), 1u);
  const BuildFloorData& e = map.buildFloorDatas[0];
  EXPECT_EQ(e.streetId, 1);
  // Row 2, column 2 of a grid 4 wide is cell 10. The entry stores the tower's own 120, not the
  // total it led to.
  EXPECT_EQ(e.areaId, 2 * 4 + 2);
  EXPECT_EQ(e.colorType, 1);
  EXPECT_EQ(e.pop, 120);
  EXPECT_EQ(e.starNum, 2);
  EXPECT_EQ(e.typeBuildId, 1);
  EXPECT_FALSE(e.perfectBuid);
}

TEST_F(Placement, ReplacingATowerLowersBothTotalsAndKeepsTheMapSize) {
  Enter(1);
  BringTower(1, 80, 3, 6, true);  // perfect: model 3 with its effect
  PlaceOn(1, 1);
  Wait(3.1f);
  ASSERT_TRUE(Cell(1, 1).curBuidEffect);
  // These references are taken before the replacement, because the cell will point to the new
  // tower afterwards. They read as false once their objects are destroyed.
  ostrel::Ref<ostrel::SceneObject> oldModel = Cell(1, 1).curBuidObj;
  ostrel::Ref<ostrel::SceneObject> oldEffect = Cell(1, 1).curBuidEffect;
  const int cityBefore = res->AllPopulation();
  ASSERT_EQ(area->CurAreaPop(), 80);

  BringTower(1, 50, 1, 6);
  // Over the built cell the old tower hides while the new one hovers there.
  TapCell(1, 1);
  EXPECT_FALSE(oldModel->activeSelf());
  // The popup shows the new tower less the standing one, 50 - 80. Placing it must lower both
  // totals by the same 30.
  EXPECT_EQ(ui->txtAreaPop->text(), "-30");
  std::string log = CaptureLog([&] { ui->BtnPlaceIt(); }).text;
  Step();
  EXPECT_NE(log.find("name:1040 Tower Place values:80 valuei:1"), std::string::npos) << log;
  EXPECT_FALSE(oldModel);
  EXPECT_FALSE(oldEffect);
  // The new tower has one star and is not perfect, so the cell must lose the old effect without
  // getting another.
  EXPECT_FALSE(Cell(1, 1).curBuidEffect);
  EXPECT_EQ(area->CurAreaPop(), 50);
  EXPECT_EQ(res->AllPopulation(), cityBefore - 30);
  // The entry for the cell is overwritten. A second one for the same cell would leave two towers
  // to restore.
  EXPECT_EQ(SavedMap().buildFloorDatas.size(), 1u);
  EXPECT_EQ(SavedMap().buildFloorDatas[0].pop, 50);
}

TEST_F(Placement, MovingOnShowsThePreviousTowerAgainAndDiscardingRestoresTheCity) {
  Enter(1);
  BringTower(1, 40, 1, 6);
  PlaceOn(1, 1);
  BringTower(1, 40, 1, 6);
  PlaceOn(1, 2);
  Wait(3.1f);
  AreaItem& a = Cell(1, 1);
  AreaItem& b = Cell(1, 2);

  BringTower(1, 90, 2, 6);
  TapCell(1, 1);
  EXPECT_FALSE(a.curBuidObj->activeSelf());
  TapCell(1, 2);
  // Hiding is only a preview. The tower left behind shows again as soon as the hand moves on, and
  // discarding does the same for the last cell.
  EXPECT_TRUE(a.curBuidObj->activeSelf());
  EXPECT_FALSE(b.curBuidObj->activeSelf());

  // The record is kept so that it can be checked after the discard, which must clear the
  // population of the tower that was never placed.
  BuildData* chosen = game->curBuildData;
  ui->BtnDelete();
  Step();
  EXPECT_FALSE(res->CurBuildMode);
  EXPECT_EQ(chosen->population, 0);
  EXPECT_TRUE(b.curBuidObj->activeSelf());
  EXPECT_EQ(ui->SelectColor, ItemColor::none);
  EXPECT_EQ(res->MatAlphas[0]->GetColor("_Color"), glm::vec4(1));
  EXPECT_TRUE(ui->UIPlay->activeSelf());
  // The two standing towers of 40 each remain, and nothing of the discarded 90 has reached the
  // total.
  EXPECT_EQ(res->AllPopulation(), 80);
}

TEST_F(Placement, WithNoTowerInHandTappingABuiltCellInspectsIt) {
  Enter(1);
  Put(2, 1, ItemColor::red, 250);
  Cell(2, 1).starNum = 3;
  TapCell(2, 2);  // empty: nothing
  EXPECT_FALSE(ui->areaPopPos->gameObject().activeSelf());
  TapCell(2, 1);
  EXPECT_TRUE(ui->areaPopPos->gameObject().activeSelf());
  // With an empty hand the popup gives the tower's own population without a sign; the signed
  // change belongs to placing.
  EXPECT_EQ(ui->txtAreaPop->text(), "250");
  for (const auto& star : ui->starImageList) EXPECT_EQ(star->sprite->name, "star-full");
  // Grows to 1.2, settles, stays, shrinks and is gone 3.5 s after the tap.
  float largest = 0;
  int hiddenAt = -1;
  // The loop ends at the first hidden frame, expected near frame 210. If the popup never hides
  // within 300 frames, hiddenAt stays -1 and the time check fails.
  for (int frame = 2; frame < 300 && hiddenAt < 0; ++frame) {
    Step();
    largest = std::max(largest, ui->areaPopPos->transform().localScale().x);
    if (!ui->areaPopPos->gameObject().activeSelf()) hiddenAt = frame;
  }
  EXPECT_NEAR(largest, 1.2f, 1e-3);
  EXPECT_NEAR(hiddenAt / 60.0f, 3.5f, 0.05f);
}

TEST_F(Placement, ThePlacementPopupShowsTheChangeAgainstTheCell) {
  Enter(1);
  BringTower(1, 80, 0, 6);
  // The number is the 80 in hand less what stands on the cell: against 100 it is -20, and an equal
  // tower still gets its plus sign.
  const std::pair<int, const char*> cases[] = {{0, "+80"}, {100, "-20"}, {80, "+0"}};
  for (auto [standing, text] : cases) {
    ui->ShowTxtAreaPop(standing, 0);
    EXPECT_EQ(ui->txtAreaPop->text(), text);
  }
}

}  // namespace

namespace {

TEST_F(Placement, AColourWithoutModelsHasNothingToMove) {
  Enter(1);
  // The four towers surround (1, 1) with every colour that type 5 needs, which makes it the one
  // cell allowed.
  Put(0, 1, ItemColor::red);
  Put(1, 0, ItemColor::yellow);
  Put(2, 1, ItemColor::green);
  Put(1, 2, ItemColor::blue);
  ui->Type5BtnClick();
  ASSERT_EQ(area->CanBuildList.size(), 1u);
  // The return from the stacking game is played step by step, because BringTower waits for a
  // hovering tower and this colour never gets one.
  FloorData02 result;
  result.floorNum = 10;
  game->SetCurBuidData(result, 70, 2);
  ui->ShowQ_Scene();
  Global::Instance().FinishBuildAction();
  Wait(0.6f);
  EXPECT_EQ(ui->SelectColor, ItemColor::black);
  EXPECT_FALSE(res->CurBuildMode);
  EXPECT_TRUE(ui->UIPlay->activeSelf());
  // The tap is on the allowed cell, so only the missing model can be the reason that nothing is
  // selected. The place button must then change neither the cell nor the total, even though the
  // stacking result carried a population of 70.
  TapCell(1, 1);
  EXPECT_FALSE(game->CurAreaItem);
  ui->BtnPlaceIt();
  EXPECT_EQ(Cell(1, 1).CubeColor, ItemColor::none);
  EXPECT_EQ(res->AllPopulation(), 0);
}

}  // namespace
}  // namespace ostrel::test
