// Population goals: missions complete one at a time, unlock tower levels, types and districts,
// save their progress and drive the build screen's buttons, tips and guide texts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CityWorld.h"
#include "data/Global.h"
#include "platform/Files.h"

namespace ostrel::test {
namespace {

class Missions : public CityWorld {
 protected:
  std::string File(const std::string& name) {
    return ostrel::Files::ReadText(ostrel::Files::DataPath(name)).value_or("<missing>");
  }
  bool Finished(int index) { return Global::Instance().MissionDataList[index].isFinish; }
  void ClosePanel() {
    Wait(1.1f);  // the mission bar fills, then the panel opens
    home->MissionPanelHide();
  }
};

TEST_F(Missions, OnePlacementThatMeetsTwoGoalsCompletesOnlyTheFirstUntilItsPanelCloses) {
  Enter(1);
  BringTower(1, 200, 2, 6);  // goals 80 (blue towers) and 180 (red level 2)
  TapCell(1, 1);
  std::string log = CaptureLog([&] { ui->BtnPlaceIt(); }).text;
  EXPECT_TRUE(Finished(0));
  EXPECT_FALSE(Finished(1));
  EXPECT_FALSE(Global::Instance().BuildDataList2[0].isLock);
  EXPECT_TRUE(Global::Instance().BuildDataList1[1].isLock);
  EXPECT_EQ(File("MissionFinishCfg.txt").substr(0, 4), "1\n0\n");
  EXPECT_EQ(File("BuildDataCfg2LockState.txt").substr(0, 6), "False\n");
  EXPECT_EQ(ui->newTypeFloor, 2);
  EXPECT_TRUE(ui->isNewFloor);
  EXPECT_EQ(home->describeTxt01->text(), "A Splash of Blue");
  EXPECT_TRUE(home->missionImage->gameObject().activeSelf());
  EXPECT_FALSE(home->missionStreetImage->gameObject().activeSelf());

  // The bar fills and the panel opens with the follow-up guide text.
  Wait(1.1f);
  EXPECT_TRUE(home->missionPanel->activeSelf());
  EXPECT_EQ(home->mDialogTip->content->text(), Global::Instance().dialogList[3]);

  home->MissionPanelHide();
  EXPECT_TRUE(Finished(1));
  EXPECT_FALSE(Global::Instance().BuildDataList1[1].isLock);
  EXPECT_EQ(File("MissionFinishCfg.txt").substr(0, 4), "1\n1\n");
  EXPECT_EQ(File("BuildDataCfg1LockState.txt").substr(0, 12), "False\nFalse\n");
}

TEST_F(Missions, TheSecondTypeButtonAppearsWhenItsMissionIsDoneAndTheFingerPointsAtIt) {
  Enter(1);
  EXPECT_TRUE(ui->TypeImages[0]->transform().parent()->gameObject().activeSelf());
  for (int b = 1; b < 4; ++b)
    EXPECT_FALSE(ui->TypeImages[b]->transform().parent()->gameObject().activeSelf());
  // Before any mission the red tip already counts the first level's floors, and only it.
  EXPECT_EQ(ui->TipTypeBuild[0]->towerNum->text(), "6");
  EXPECT_EQ(ui->TipTypeBuild[1]->towerNum->text(), "");

  BringTower(1, 90, 2, 6);
  TapCell(1, 1);
  ui->BtnPlaceIt();
  ClosePanel();
  ostrel::SceneObject& second = ui->TypeImages[1]->transform().parent()->gameObject();
  EXPECT_TRUE(second.activeSelf());
  // A red tower stands, so a blue one has a cell: the finger shows at the blue button.
  EXPECT_TRUE(ui->FingerType->activeSelf());
  EXPECT_EQ(ui->FingerType->GetComponent<ostrel::RectTransform>()->anchoredPosition,
            second.GetComponent<ostrel::RectTransform>()->anchoredPosition);
  EXPECT_EQ(ui->TipTypeBuild[1]->towerNum->text(), "6");
  EXPECT_FALSE(ui->newTypeFloor);
}

TEST_F(Missions, ReachingAStreetGoalUnlocksTheDistrictAndSavesIt) {
  Global& g = Global::Instance();
  // Missions 1 to 3 done already; mission 4 opens Cloverfield at 450.
  for (int i = 0; i < 3; ++i) g.MissionDataList[i].isFinish = true, g.missionFinishList[i] = 1;
  Enter(1);
  BringTower(1, 460, 1, 6);
  TapCell(2, 1);
  std::string log = CaptureLog([&] { ui->BtnPlaceIt(); }).text;
  EXPECT_TRUE(Finished(3));
  EXPECT_FALSE(g.StreetDataList[1].isLock);
  EXPECT_FALSE(g.streetLockList[1]);
  EXPECT_EQ(File("StreetLockStateCfg.txt"), "False\nFalse\nTrue\nTrue\nTrue\n");
  EXPECT_EQ(File("MissionFinishCfg.txt").substr(0, 10), "1\n1\n1\n1\n0\n");
  EXPECT_FALSE(home->locks[1]->activeSelf());
  EXPECT_TRUE(home->locks[2]->activeSelf());
  EXPECT_TRUE(home->missionStreetImage->gameObject().activeSelf());
  EXPECT_EQ(home->missionStreetImage->sprite->name, "street2");
  EXPECT_FLOAT_EQ(area->street2Mats[0]->GetFloat("_saturation"), 1);
  EXPECT_FALSE(ui->isNewFloor);
}

TEST_F(Missions, NoPopulationNeverCompletesAMission) {
  Global::Instance().MissionDataList[0].isFinish = false;
  Global::Instance().BuildDataList2[0].unlockPopulation = 0;
  res->SetAllPopulation(0);
  EXPECT_FALSE(Finished(0));
  res->SetAllPopulation(1);
  EXPECT_TRUE(Finished(0));
}

TEST_F(Missions, TheCurrentLevelIsTheLastUnlockedBeforeTheFirstLocked) {
  auto levels = [](std::initializer_list<bool> locks) {
    std::vector<BuildData> list;
    for (bool l : locks) list.emplace_back(1, 1, 6, false, false, 0, l, 0);
    return list;
  };
  EXPECT_EQ(BuildDataMgr::SearchCurBuildId(levels({false, false, true, false})), 1);
  EXPECT_EQ(BuildDataMgr::SearchCurBuildId(levels({true, false})), 0);
  EXPECT_EQ(BuildDataMgr::SearchCurBuildId(levels({false, false, false})), 2);
  EXPECT_EQ(BuildDataMgr::SearchCurBuildId({}), 0);
  // Tower type 5 and every type of the fresh tables have their first level current.
  for (int type = 1; type <= 5; ++type)
    EXPECT_EQ(builds->Current(type), &Global::Instance().BuildDataList(type)->front());
}

TEST_F(Missions, TypeButtonsExplainTheColourRuleAndSelectWithAGrowingButton) {
  Enter(1);
  Put(1, 1, ItemColor::red);
  ui->Type1BtnClick();
  ui->Type3BtnClick();
  EXPECT_EQ(ui->mDialogTip->content->text(),
            "You can only build those green towers next to red and blue towers.");
  EXPECT_EQ(ui->SelectType, 0);
  EXPECT_EQ(game->curBuildData, &Global::Instance().BuildDataList1[0]);

  ostrel::Transform& holder = *ui->TypeImages[0]->transform().parent();
  auto* button = ui->TypeImages[0]->GetComponent<ostrel::Button>();
  EXPECT_FALSE(button->interactable);
  Wait(0.2f);
  EXPECT_NEAR(holder.localScale().x, 1.5f, 1e-3);
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(ui->TipTypeBuild[0]->gameObject().activeSelf());
  EXPECT_EQ(ui->TypeImages[0]->sprite->name, "outline-red-0");
}

TEST_F(Missions, TipsShowTheFloorsOfTheCurrentLevelAndTheGrowth) {
  TipBuild& tip = *ui->TipTypeBuild[0];
  tip.SetTxt(12, 4);
  EXPECT_EQ(tip.towerNum->text(), "12");
  EXPECT_EQ(tip.addNum->text(), "+4");
  EXPECT_TRUE(tip.addNum->transform().parent()->gameObject().activeSelf());
  tip.SetTxt(8, 0);
  EXPECT_EQ(tip.towerNum->text(), "8");
  EXPECT_FALSE(tip.addNum->transform().parent()->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(Missions, ADataResetLeavesOnlyTheFirstTypeButton) {
  for (auto& image : ui->TypeImages) image->transform().parent()->gameObject().SetActive(true);
  LoadData::Instance()->EmptyData();
  EXPECT_TRUE(ui->TypeImages[0]->transform().parent()->gameObject().activeSelf());
  for (int b = 1; b < 4; ++b)
    EXPECT_FALSE(ui->TypeImages[b]->transform().parent()->gameObject().activeSelf());
}

}  // namespace

namespace {

// The home screen's mission bar at any frame time: it wraps to empty when a mission completes,
// the panel opens, and the next share fills it up from empty rather than draining it from full.
TEST_F(Missions, TheBarWrapsToEmptyOnACompletedMissionAndRefillsToTheNewShare) {
  for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 144, 0.0173f}) {
    SCOPED_TRACE(dt);
    const auto run = [&](float seconds) { Step(static_cast<int>(std::ceil(seconds / dt)) + 1, dt); };
    home->SliderLoop(0.4f);
    run(1);
    ASSERT_FLOAT_EQ(home->missionSlider->value(), 0.4f);
    home->SliderLoop(1);
    run(1);
    EXPECT_EQ(home->missionSlider->value(), 0.0f) << "the completed bar shows full";
    EXPECT_EQ(home->SliderValue(), 0.0f);
    EXPECT_TRUE(home->missionPanel->activeSelf());
    home->MissionPanelHide();
    home->SliderLoop(0.25f);
    run(0.5f);
    EXPECT_GT(home->missionSlider->value(), 0.0f);
    EXPECT_LT(home->missionSlider->value(), 0.25f) << "the bar drains from full";
    run(0.5f);
    EXPECT_EQ(home->missionSlider->value(), 0.25f);
    home->SliderLoop(0);  // back to the start for the next frame time
    run(1);
  }
}

// A mission that completes while the saved city is put back (here: the mission file is gone)
// has its bar animation replaced by the next tower's; its panel must still open, and closing it
// gives the island its taps back.
TEST_F(Missions, AMissionCompletedWhileTheCityLoadsStillOpensItsPanel) {
  Enter(1);
  BringTower(1, 90, 2, 6);  // completes the first goal (80): blue towers
  TapCell(1, 1);
  ui->BtnPlaceIt();
  Wait(3.1f);
  home->MissionPanelHide();
  BringTower(2, 40, 2, 6);
  TapCell(2, 1);
  ui->BtnPlaceIt();
  Wait(3.1f);
  ASSERT_EQ(res->AllPopulation(), 130);
  std::filesystem::remove(ostrel::Files::DataPath("MissionFinishCfg.txt"));

  Restart();
  EXPECT_TRUE(home->isClickButton);
  Wait(1.2f);
  EXPECT_TRUE(home->missionPanel->activeSelf()) << "the completed mission's panel never opens";
  EXPECT_EQ(home->describeTxt01->text(), "A Splash of Blue");
  home->MissionPanelHide();
  EXPECT_FALSE(home->isClickButton) << "taps on the island stay blocked";
}

}  // namespace
}  // namespace ostrel::test
