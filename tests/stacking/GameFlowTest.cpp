// The game flow: the timer, the per-frame state event, and the way back to the city.
#include <gtest/gtest.h>

#include "StackingWorld.h"
#include "data/Global.h"
#include "flow/GameTimer.h"
#include "platform/Material.h"

namespace ostrel::test {
namespace {

// The reading is cut down to whole seconds, not rounded: 59.9 reads 59, and one more second makes
// 60.9, which reads 60. Counting down, 10 - 2.5 = 7.5 reads 7.
TEST(GameTimer, CountsBothWaysAndReadsWholeSeconds) {
  GameTimer up(TimerType::Add);
  up.StartTimer(0);
  up.UpdateTimer(59.9f);
  EXPECT_EQ(up.GetTime(), 59);
  up.StopTimer();
  up.UpdateTimer(1);  // a stopped timer still counts
  EXPECT_EQ(up.GetTime(), 60);
  GameTimer down(TimerType::Minus);
  down.StartTimer(10);
  down.UpdateTimer(2.5f);
  EXPECT_EQ(down.GetTime(), 7);
  EXPECT_TRUE(down._isStartTimer);
}

class GameFlowTest : public StackingWorld {
 protected:
  // The map, the backdrop and the material get values that differ from what a game sets, so a test
  // can tell a change made on entering from one undone on leaving.
  void SetUp() override {
    StackingWorld::SetUp();
    map = &SceneObject::Create("Map");
    map->transform().SetPosition({1, 2, 3});
    backdrop = &SceneObject::Create("Backdrop");
    backdrop->transform().SetPosition({-50, 0, 80});
    backdrop->transform().SetLocalScale(glm::vec3(0.5f));
    game->mapPos = &map->transform();
    game->setMapPos = {&backdrop->transform()};
    material = Material::Create();
    material->SetFloat("_saturation", 0.4f);
    material->SetFloat("_value", 0.8f);
    game->sceneMaterial = {material};
    // The action holds a pointer to this fixture and sits in a global, so TearDown has to clear it
    // before the fixture goes.
    Global::Instance().FinishBuildAction = [this] { ++finished; };
  }
  void TearDown() override {
    Global::Instance().FinishBuildAction = nullptr;
    StackingWorld::TearDown();
  }
  SceneObject* map = nullptr;
  SceneObject* backdrop = nullptr;
  std::shared_ptr<Material> material;
  int finished = 0;
};

TEST_F(GameFlowTest, EnteringMovesTheMapAndBrightensTheCity) {
  StartGame(10);
  EXPECT_EQ(map->transform().position(), glm::vec3(-50, 0, 80));
  EXPECT_FLOAT_EQ(material->GetFloat("_saturation"), 1.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_value"), 1.3f);
  // One stored saturation for the one scene material; leaving a game has to bring that material
  // back to 0.4.
  EXPECT_EQ(game->_shaderSaturation.size(), 1u);
  EXPECT_EQ(state(), GameState::Playing);
}

TEST_F(GameFlowTest, LeavingFromThePauseMenuKeepsNoTower) {
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  game->_gameState = GameState::Pause;
  game->ShowStartScene(false);
  // The clearing is pinned between two frames: after 29 the tower still stands, and after 31 it is
  // gone.
  Step(29);
  EXPECT_EQ(stack->floorList.size(), 1u);  // cleared only after the clouds closed
  Step(2);
  Step();  // destruction at the end of the frame
  EXPECT_TRUE(stack->floorList.empty());
  EXPECT_EQ(state(), GameState::Pause);
  // Without the tower, neither the finish action nor the city's population may be touched.
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(build.population, 0);
  EXPECT_EQ(map->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(material->GetFloat("_saturation"), 0.4f);
  EXPECT_FLOAT_EQ(material->GetFloat("_value"), 0.8f);
}

TEST_F(GameFlowTest, ContinuingHandsTheTowerToTheCity) {
  StartGame(3);
  // Three floors complete a tower of three. The first is the ungraded ground floor, so only the
  // 0.0 and 0.2 landings count towards the rate.
  for (float offset : {0.0f, 0.0f, 0.2f}) {
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(offset);
  }
  ASSERT_EQ(state(), GameState::Win);
  const int score = crane->Score();
  ASSERT_GT(score, 0);
  game->ShowStartScene(true);
  // The tower's figures are checked before any frame runs, so ShowStartScene must hand them over
  // at once. The finish action comes later, within the next 31 frames.
  EXPECT_EQ(stack->floorData02.floorNum, 3);
  EXPECT_FLOAT_EQ(stack->floorData02._p, 1.0f / 2);  // one perfect landing of two
  EXPECT_EQ(build.population, score);
  EXPECT_EQ(build.starNum, crane->_starNum);
  EXPECT_FALSE(game->timer._isStartTimer);
  Step(31);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(state(), GameState::Win);
}

TEST_F(GameFlowTest, AOneFloorTowerRatesNoLandings) {
  StartGame(1);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_EQ(state(), GameState::Win);
  game->ShowStartScene(true);
  EXPECT_EQ(stack->floorData02.floorNum, 1);
  // With only the ground floor there are no graded landings to divide by, so the rate must come
  // out as 0 and not as the result of a division by zero.
  EXPECT_EQ(stack->floorData02._p, 0);
}

TEST_F(GameFlowTest, WithoutSubscribersTheTickDoesNothing) {
  game->GameStateEvent.clear();
  game->timer.StartTimer(0);
  Step(30);
  // UpdateTimer counts even on a stopped timer, so a reading of 0 after 30 frames means it was not
  // called with any time at all.
  EXPECT_EQ(game->timer._timer, 0);
}

}  // namespace
}  // namespace ostrel::test
