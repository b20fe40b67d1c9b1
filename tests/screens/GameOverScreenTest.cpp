// The game-over screen over the desktop ad library: the share of the tower built, the 4 s
// countdown ring, the decline button from 2 s on, and one revive per stacking game.
#include "ScreensWorld.h"
#include "ads/ADManager.h"

namespace ostrel::test {
namespace {

class GameOverScreen : public ScreensWorld {
 protected:
  explicit GameOverScreen(const char* mode = "watched") { adMode = mode; }

  // A stacking game that loses its last life with `floors` of `target` floors built.
  void LoseAt(int floors, int target) {
    ads->PreloadAD();
    for (int i = 0; i < 60 && !ads->IsRewardCached(); ++i) Step();
    ASSERT_TRUE(ads->IsRewardCached()) << "the rewarded video never loaded";
    stack->_currentIndex = floors;
    stack->_maxFloorNum = target;
    crane->SetScore(420);
    playing->Show();
    game->_gameState = GameState::Playing;
    stack->GameOver();
  }
  SceneObject& Decline() { return FindObject("Canvas/GameOverPanel/ContinueButton"); }
  float Ring() { return gameOver->_sliderImage->fillAmount; }
};

class GameOverClosedEarly : public GameOverScreen {
 protected:
  GameOverClosedEarly() : GameOverScreen("closed-early") {}
};

TEST_F(GameOverScreen, ShowsTheShareOfTheTowerBuiltTruncated) {
  const struct {
    int floors, target;
    const char* shown;
  } cases[] = {{7, 20, "35%"}, {2, 3, "66%"}, {20, 20, "100%"}};
  for (const auto& c : cases) {
    LoseAt(c.floors, c.target);
    EXPECT_TRUE(gameOver->isShow);
    EXPECT_EQ(gameOver->_completedTxt->text(), c.shown) << c.floors << " of " << c.target;
    EXPECT_EQ(gameOver->_heightTxt->text(), std::to_string(c.floors));
    EXPECT_EQ(gameOver->_populationTxt->text(), "420");
    gameOver->Hide();
  }
}

TEST_F(GameOverScreen, TheRingRunsDownOverFourSecondsAndTheDeclineButtonComesAtTwo) {
  LoseAt(7, 20);
  EXPECT_FLOAT_EQ(Ring(), 1);
  EXPECT_FALSE(Decline().activeSelf());
  StepSeconds(1.9);
  EXPECT_NEAR(Ring(), 1 - 1.9f / 4, 0.01f);
  EXPECT_FALSE(Decline().activeSelf());
  StepSeconds(0.1);
  Step();  // the frame at which 2 s have passed, give or take the clock's rounding
  EXPECT_TRUE(Decline().activeSelf());
  StepSeconds(2.5);
  EXPECT_NEAR(Ring(), 0, 1e-4f);
  EXPECT_TRUE(gameOver->isShow) << "the screen waits for a button when the ring is empty";
}

TEST_F(GameOverScreen, AWatchedVideoRevivesOnceAndTheNextLossGoesToTheResult) {
  LoseAt(7, 20);
  StepSeconds(1.8);  // the dialog is in
  Tap("Canvas/GameOverPanel/Bg02/Revive/ReviveButton");
  for (int i = 0; i < 5 * 60 && gameOver->isShow; ++i) Step();
  ASSERT_FALSE(gameOver->isShow) << "no answer from the rewarded video";
  EXPECT_TRUE(playing->isShow);
  EXPECT_FALSE(win->isShow);
  EXPECT_EQ(gameOver->showCount, 1);

  LoseAt(6, 20);  // with a video ready again
  EXPECT_FALSE(gameOver->isShow) << "only one revive per stacking game";
  EXPECT_TRUE(win->isShow);
  EXPECT_EQ(gameOver->showCount, 0);
}

TEST_F(GameOverScreen, DecliningLeavesWithoutTheResultScreen) {
  LoseAt(7, 20);
  StepSeconds(2.1);
  Tap("Canvas/GameOverPanel/ContinueButton");
  EXPECT_FALSE(gameOver->isShow);
  EXPECT_FALSE(win->isShow);
  EXPECT_EQ(gameOver->showCount, 0);
}

TEST_F(GameOverClosedEarly, AVideoClosedBeforeItsRewardShowsTheResult) {
  LoseAt(7, 20);
  StepSeconds(1.8);
  Tap("Canvas/GameOverPanel/Bg02/Revive/ReviveButton");
  for (int i = 0; i < 5 * 60 && gameOver->isShow; ++i) Step();
  ASSERT_FALSE(gameOver->isShow) << "no answer from the rewarded video";
  EXPECT_TRUE(win->isShow);
  EXPECT_FALSE(playing->isShow);
}

}  // namespace
}  // namespace ostrel::test
