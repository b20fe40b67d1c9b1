// Quitting and starting again brings back the whole city from the files.
#include <gtest/gtest.h>

#include "CityWorld.h"
#include "data/Global.h"

namespace ostrel::test {
namespace {

// These tests play the game through its own buttons and then restart it. A restart drops the
// records held in memory and keeps the files, so whatever still matches afterwards has been read
// back from disk. The first test compares the cells one by one, the second the lock state of a
// district.
class Persistence : public CityWorld {};

TEST_F(Persistence, ARestartRestoresEveryTowerModelEffectPopulationAndUnlock) {
  Enter(1);
  BringTower(1, 70, 3, 6, true);  // perfect, model 3
  TapCell(1, 1);
  ui->BtnPlaceIt();
  // The drop onto the cell takes 3 s, and the next tower is brought only once the hand is empty
  // again.
  Wait(3.1f);
  home->MissionPanelHide();  // nothing open yet
  BringTower(1, 30, 1, 5);   // unfinished, model 0: 100 in all, blue towers unlock
  TapCell(1, 2);
  ui->BtnPlaceIt();
  Wait(3.1f);
  home->MissionPanelHide();
  BringTower(2, 40, 2, 6);  // blue beside red
  TapCell(2, 1);
  ui->BtnPlaceIt();
  Wait(3.1f);
  ASSERT_EQ(res->AllPopulation(), 140);

  Restart();
  EXPECT_EQ(res->AllPopulation(), 140);
  EXPECT_EQ(home->populationNumTxt->text(), "140");
  struct Expect {
    int areaId;
    ItemColor color;
    int pop, stars;
    std::string model;
    bool effect;
  };
  // Cell numbers are x * 4 + y, so the taps on (1, 1), (1, 2) and (2, 1) come back as 5, 6 and 9.
  const Expect cells[] = {{5, ItemColor::red, 70, 3, "Tower1-3", true},
                          {6, ItemColor::red, 30, 1, "Tower1-0", false},
                          {9, ItemColor::yellow, 40, 2, "Tower2-1", false}};
  for (const Expect& e : cells) {
    SCOPED_TRACE(e.areaId);
    AreaItem& cell = CellOf(1, e.areaId);
    EXPECT_EQ(cell.CubeColor, e.color);
    EXPECT_EQ(cell.population, e.pop);
    EXPECT_EQ(cell.starNum, e.stars);
    EXPECT_EQ(ModelName(cell), e.model);
    EXPECT_EQ(static_cast<bool>(cell.curBuidEffect), e.effect);
    // A missing model has already failed the name check above. The guard keeps the test from going
    // through a null reference.
    if (cell.curBuidObj) {
      EXPECT_EQ(cell.curBuidObj->transform().parent(), &cell.transform());
    }
  }
  EXPECT_TRUE(Global::Instance().MissionDataList[0].isFinish);
  EXPECT_FALSE(Global::Instance().BuildDataList2[0].isLock);
  EXPECT_TRUE(ui->TypeImages[1]->transform().parent()->gameObject().activeSelf());
  Enter(1);
  EXPECT_EQ(area->CurAreaPop(), 140);
}

TEST_F(Persistence, AnUnlockedDistrictStaysUnlocked) {
  Global& g = Global::Instance();
  // With three missions done, the fourth, which opens district 2 at 450, is next in line for the
  // 500 placed below.
  for (int i = 0; i < 3; ++i) g.MissionDataList[i].isFinish = true, g.missionFinishList[i] = 1;
  Enter(1);
  BringTower(1, 500, 1, 6);
  TapCell(1, 1);
  ui->BtnPlaceIt();
  // No frame runs between placing and restarting, so the unlock has to be on disk as soon as the
  // button call returns.
  Restart();
  EXPECT_FALSE(Global::Instance().StreetDataList[1].isLock);
  EXPECT_FALSE(home->locks[1]->activeSelf());
  EXPECT_TRUE(area->StreetEffects[1]->activeSelf());
  EXPECT_FLOAT_EQ(area->street2Mats[0]->GetFloat("_value"), 1.3f);
}

}  // namespace
}  // namespace ostrel::test
