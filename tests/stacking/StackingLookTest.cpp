// Pictures of the stacking game for looking at: the crane over a growing tower and a perfect
// landing with its burst and the result screens, rendered offscreen into screenshots/ of the
// build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DropAction.h"
#include "app/ScriptRunner.h"
#include "city/Q_GameManager.h"
#include "content/MainScene.h"
#include "engine/desktop/DesktopHost.h"
#include "flow/PlayTower.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/PlayingPanel.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

// The main scene starts the analytics and promotion bridges, as the game does: they need the
// Java runtime with the desktop libraries.
class StackingLookTest : public JavaFixture {
 protected:
  void SetUp() override {
    JavaFixture::SetUp();
    host_ = std::make_unique<desktop::DesktopHost>();
    desktop::WindowOptions options;
    options.hidden = true;
    if (!host_->Open(options)) {
      host_.reset();
      GTEST_SKIP() << "no GL context for pictures";
    }
    InputFeed::SetScreenSize(host_->window().drawableSize());
    InstallDropAction();
    Random::Seed(5);
    LoadScene(BuildMainScene, "Ostrel");
    dir_ = (std::filesystem::path(OSTREL_BINARY).parent_path().parent_path() / "screenshots").string();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (host_) host_->Close();
    host_.reset();
    JavaFixture::TearDown();
  }
  void Shot(const std::string& name) {
    host_->Draw();
    EXPECT_TRUE(host_->SaveScreenshot(dir_ + "/" + name + ".png"));
  }
  void Drop(float offset) {
    ScriptRunner runner(ParseScript("drop " + std::to_string(offset)).actions);
    for (int i = 0; i < 60 * 60 && !runner.finished(); ++i) {
      runner.BeforeFrame(1.0f / 60);
      ASSERT_FALSE(runner.failed()) << runner.failure();
      Step();
    }
  }
  void WaitForFloor() {
    auto* crane = JORVPlayerController::Instance();
    for (int i = 0; i < 900 && !crane->isClick(); ++i) Step();
  }
  std::unique_ptr<desktop::DesktopHost> host_;
  std::string dir_;
};

TEST_F(StackingLookTest, CraneOverAGrowingTowerAndAPerfectLanding) {
  Step(5);
  StartPlayTower(3);
  Step(5);
  auto* stack = FloorManager::Instance();
  ASSERT_TRUE(stack);
  WaitForFloor();
  Step(40);
  Shot("stacking-start");
  const float offsets[] = {0, 0.15f, -0.2f, 0.25f, 0.0f};
  for (float o : offsets) {
    WaitForFloor();
    Drop(o);
    for (int i = 0; i < 120 && stack->_currentFloor && stack->_currentFloor->_isDown; ++i) Step();
  }
  WaitForFloor();
  Step(50);
  Shot("stacking-tower");
  Drop(0);
  size_t before = stack->floorList.size();
  for (int i = 0; i < 120 && stack->floorList.size() == before; ++i) Step();
  Step(8);
  Shot("stacking-perfect");

  // Up to the roof and the result screen.
  auto* game = Z_GameManager::Instance();
  for (int i = 0; i < 10 && game->_gameState == GameState::Playing; ++i) {
    WaitForFloor();
    if (game->_gameState != GameState::Playing) break;
    Drop(0.05f);
    for (int f = 0; f < 120 && stack->_currentFloor && stack->_currentFloor->_isDown; ++f) Step();
  }
  ASSERT_EQ(game->_gameState, GameState::Win);
  Step(40);
  Shot("stacking-roof");
  Step(60 * 3);
  Shot("stacking-win");

  // Back to the city; play-tower starts the next tower, which ends in a miss.
  game->ShowStartScene(true);
  for (int i = 0; i < 300 && game->_gameState != GameState::Playing; ++i) Step();
  ASSERT_EQ(game->_gameState, GameState::Playing);
  WaitForFloor();
  Drop(0);
  WaitForFloor();
  Drop(0.2f);
  WaitForFloor();
  Drop(-0.6f);
  for (int i = 0; i < 300 && game->_gameState == GameState::Playing; ++i) Step();
  ASSERT_EQ(game->_gameState, GameState::GameOver);
  Step(60 * 3);
  Shot("stacking-gameover");
}

}  // namespace
}  // namespace ostrel::test
