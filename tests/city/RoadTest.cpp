// The whole road of one tower through the game flow: choose a type, start, come back from the
// stacking game with the result, move the tower in hand, place it, and find the files rewritten.
#include <gtest/gtest.h>

#include "CityWorld.h"
#include "data/BuildMapFile.h"
#include "data/Global.h"
#include "flow/Z_GameManager.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace ostrel::test {
namespace {

class Road : public CityWorld {
 protected:
  void SetUp() override {
    CityWorld::SetUp();
    ostrel::SceneObject& flowObj = ostrel::SceneObject::Create("GameManager");
    flow = &flowObj.AddComponent<Z_GameManager>();
    ui->jorvScene = flow;
    Step();
  }
  Z_GameManager* flow = nullptr;
};

TEST_F(Road, ChooseStartStackComeBackMoveAndPlace) {
  Enter(1);
  ui->StartGameBtnClick();  // nothing chosen yet in a fresh district: type 1 is re-selected on entry
  EXPECT_FALSE(ui->UIPlay->activeSelf());
  EXPECT_EQ(ostrel::Settings::GetInt("FirstGo"), 1);
  Wait(0.5f);
  EXPECT_FALSE(game->Q_Scene->activeSelf());
  EXPECT_EQ(flow->_gameState, GameState::Start);

  // The stacking game ends with a finished red tower of 90 people and 3 stars, no top floor.
  FloorData02 result;
  result.floorNum = 6;
  game->SetCurBuidData(result, 90, 3);
  flow->ShowStartScene(true);
  Wait(1.2f);
  EXPECT_TRUE(game->Q_Scene->activeSelf());
  ASSERT_TRUE(res->CurBuildMode);
  EXPECT_EQ(res->CurBuildMode->name(), "Tower1-2");
  EXPECT_EQ(ui->SelectColor, ItemColor::red);
  EXPECT_TRUE(ui->UIPlace->activeSelf());

  TapCell(2, 1);
  TapCell(1, 2);
  EXPECT_EQ(game->CurAreaItem.get(), &Cell(1, 2));
  ui->BtnPlaceIt();
  Wait(3.1f);
  EXPECT_EQ(Cell(1, 2).population, 90);
  EXPECT_EQ(ModelName(Cell(1, 2)), "Tower1-2");
  EXPECT_TRUE(ui->UIPlay->activeSelf());
  // 90 people complete the first mission: blue towers open, and the files say so.
  EXPECT_TRUE(Global::Instance().MissionDataList[0].isFinish);
  auto text = [](std::string_view name) {
    return ostrel::Files::ReadText(ostrel::Files::DataPath(name)).value_or("");
  };
  EXPECT_NE(text(BuildMapFile::kFileName).find("\"areaId\":6"), std::string::npos);
  EXPECT_EQ(text("MissionFinishCfg.txt").substr(0, 2), "1\n");
  EXPECT_EQ(text("BuildDataCfg2LockState.txt").substr(0, 6), "False\n");
}

TEST_F(Road, ComingBackWithoutATowerLeavesTheScreenChoosing) {
  Enter(1);
  ui->Type1BtnClick();
  ui->StartGameBtnClick();
  Wait(0.5f);
  flow->ShowStartScene(false);  // back from the pause menu
  Wait(1.2f);
  EXPECT_FALSE(res->CurBuildMode);
  EXPECT_TRUE(ui->UIPlay->activeSelf());
  EXPECT_FALSE(ui->UIPlace->activeSelf());
}

}  // namespace
}  // namespace ostrel::test
