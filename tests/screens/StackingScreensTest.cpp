// The stacking screens as laid out in the main scene: wiring, the pause menu, the result dialog's
// entrance and stars, and the floor column.
#include "ScreensWorld.h"
#include "platform/Input.h"

namespace ostrel::test {
namespace {

// The object must carry an Image; the result is not checked for null.
float Alpha(SceneObject& o) {
  return o.GetComponent<Image>()->color.a;
}
// Reads only x, which is enough for pieces that scale evenly on all axes.
float ScaleOf(SceneObject& o) {
  return o.transform().localScale().x;
}

class StackingScreensTest : public ScreensWorld {};

// The references are set by the link step in the fixture, so a link left out shows up here as a
// pointer that differs from the panel found by path.
TEST_F(StackingScreensTest, TheStackAndTheCraneReachTheScreens) {
  EXPECT_EQ(stack->_playingPanel.get(), playing);
  EXPECT_EQ(stack->_winPanel.get(), win);
  EXPECT_EQ(stack->_gameOverPanel.get(), gameOver);
  EXPECT_EQ(crane->_playingPanel.get(), playing);
  EXPECT_EQ(gameOver->winPanel.get(), win);
  EXPECT_EQ(menu->_gameOverPanel.get(), gameOver);
  for (const char* path :
       {"Canvas/PlayingPanel", "Canvas/WinPanel", "Canvas/GameOverPanel", "Canvas/MenuPanel"})
    EXPECT_FALSE(FindObject(path).activeSelf()) << path << " starts hidden";
}

TEST_F(StackingScreensTest, ThePlayingScreenLeavesTapsToTheCraneExceptOnThePauseButton) {
  playing->Show();
  Step();
  const glm::vec2 screen(Input::screenSize());
  // Three spots in the open play area: the middle, lower down, and off to the right. A null hit
  // means no screen element takes the pointer there.
  for (glm::vec2 p : {screen * 0.5f, screen * glm::vec2(0.5f, 0.3f), screen * glm::vec2(0.8f, 0.6f)})
    EXPECT_EQ(UI::Raycast(p), nullptr) << "at " << p.x << ", " << p.y;
  glm::vec2 pause;
  ASSERT_TRUE(UI::ScreenCenterOf(FindObject("Canvas/PlayingPanel/PauseButton"), pause));
  // The counterpart of the empty spots above: without it the test would also pass if raycasts
  // never hit anything.
  EXPECT_NE(UI::Raycast(pause), nullptr);
}

TEST_F(StackingScreensTest, PauseThenContinueReturnsToPlaying) {
  playing->Show();
  game->_gameState = GameState::Playing;
  // The Escape test below shows a pause being refused while this flag is not set.
  crane->SetIsClick(true);  // a floor hangs on the crane
  Tap("Canvas/PlayingPanel/PauseButton");
  EXPECT_TRUE(menu->isShow);
  EXPECT_TRUE(FindObject("Canvas/MenuPanel").activeSelf());
  EXPECT_FALSE(FindObject("Canvas/PlayingPanel").activeSelf());
  EXPECT_EQ(game->_gameState, GameState::Pause);

  // Long enough for the menu's entrance: its box is at full size by 0.35 s and its backdrop has
  // faded in by 1.05 s, so the button's centre is at its final place when tapped.
  StepSeconds(1.2f);
  Tap("Canvas/MenuPanel/Bg02/ContinueButton");
  EXPECT_FALSE(menu->isShow);
  EXPECT_TRUE(playing->isShow);
  EXPECT_EQ(game->_gameState, GameState::Playing);
}

// Walks Escape through its cases in order: no game, a game with an empty crane, a game with a
// hanging floor, and an open pause menu. Only the last two may change anything.
TEST_F(StackingScreensTest, EscapePausesAndContinuesLikeTheButtons) {
  // Press and release each get their own frame, so every call counts as a new key press.
  auto escape = [this] {
    InputFeed::KeyDown("escape");
    Step();
    InputFeed::KeyUp("escape");
    Step();
  };
  escape();  // nothing to pause yet
  EXPECT_FALSE(menu->isShow);

  playing->Show();
  game->_gameState = GameState::Playing;
  escape();  // the crane holds no floor yet
  EXPECT_FALSE(menu->isShow);
  // From here a pause is allowed, so the same key that was ignored twice now opens the menu.
  crane->SetIsClick(true);
  escape();
  EXPECT_TRUE(menu->isShow);
  EXPECT_EQ(game->_gameState, GameState::Pause);
  escape();
  EXPECT_FALSE(menu->isShow);
  EXPECT_TRUE(playing->isShow);
  EXPECT_EQ(game->_gameState, GameState::Playing);
}

TEST_F(StackingScreensTest, HomeFromThePauseMenuAllowsAReviveNextGame) {
  playing->Show();
  // A count left over from the game being left. Home has to bring it back to 0, or the next game
  // would begin with it already at 1.
  gameOver->showCount = 1;
  menu->Show();
  // By now the box that holds the button has reached full size, so the tap lands on it.
  StepSeconds(0.5f);
  Tap("Canvas/MenuPanel/Bg02/HomeButton");
  EXPECT_EQ(gameOver->showCount, 0);
  EXPECT_FALSE(menu->isShow);
}

TEST_F(StackingScreensTest, ThePauseMenuEntersAtOnce) {
  SceneObject& bg01 = FindObject("Canvas/MenuPanel/Bg01");
  SceneObject& bg02 = FindObject("Canvas/MenuPanel/Bg02");
  menu->Show();
  // Read before any frame runs, so Show itself must put the pieces at their starting values.
  EXPECT_FLOAT_EQ(Alpha(bg01), 0);
  EXPECT_FLOAT_EQ(ScaleOf(bg02), 0);
  // The box and the backdrop run at different speeds. At 0.15 s the box is past half size while
  // the backdrop is still on its way; at 0.35 s the box is done; at 1.05 s the backdrop rests at
  // 0.5, not at full opacity.
  StepSeconds(0.15f);
  EXPECT_GT(ScaleOf(bg02), 0.5f);
  EXPECT_GT(Alpha(bg01), 0.05f);
  EXPECT_LT(Alpha(bg01), 0.5f);
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(ScaleOf(bg02), 1);
  StepSeconds(0.7f);
  EXPECT_NEAR(Alpha(bg01), 0.5f, 1e-4f);
}

TEST_F(StackingScreensTest, TheResultDialogWaitsThenShowsTheStarsEarnedOneByOne) {
  crane->_starNum = 2;
  const std::string row = "Canvas/WinPanel/Bg02/Stars/";
  win->Show(true, false);
  // Frame 1.5 s delay + 0.3 s pop; then a star every 0.2 s.
  StepSeconds(1.5f);
  // Right at the end of the delay neither the box nor the backdrop may have moved.
  EXPECT_FLOAT_EQ(ScaleOf(FindObject("Canvas/WinPanel/Bg02")), 0);
  EXPECT_FLOAT_EQ(Alpha(FindObject("Canvas/WinPanel/Bg01")), 0);
  StepSeconds(0.3f);
  // One frame past 1.8 s, so that rounding in the summed frame times cannot leave the first star
  // just short of its start. The second star is due at 2.0 s and must still be off.
  Step();
  EXPECT_TRUE(FindObject(row + "StarEffect0").activeSelf());
  EXPECT_FALSE(FindObject(row + "StarEffect1").activeSelf());
  StepSeconds(0.2f);
  EXPECT_TRUE(FindObject(row + "StarEffect1").activeSelf());
  // Leaves time for the pops to finish and for a wrongly started third star to show itself.
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(FindObject(row + "Star0")), 1);
  EXPECT_FLOAT_EQ(ScaleOf(FindObject(row + "Star1")), 1);
  EXPECT_FLOAT_EQ(ScaleOf(FindObject(row + "Star2")), 0);
  EXPECT_FALSE(FindObject(row + "StarEffect2").activeSelf());

  // Shown again for a game with fewer stars, the earlier stars do not linger.
  win->Hide();
  crane->_starNum = 0;
  win->Show(true, false);
  // Checked before any frame runs: Show must clear the old stars at once, not when the new
  // entrance reaches them.
  EXPECT_FLOAT_EQ(ScaleOf(FindObject(row + "Star0")), 0);
  EXPECT_FALSE(FindObject(row + "StarEffect0").activeSelf());
  // Past the whole entrance, so with no stars earned none may have popped up in the meantime.
  StepSeconds(3);
  EXPECT_FLOAT_EQ(ScaleOf(FindObject(row + "Star0")), 0);
}

// The stacking part is the score less the roof bonus: 38 - 36 leaves 2. With a bonus of 0 the roof
// part is left out of the text altogether.
TEST_F(StackingScreensTest, ThePopulationFigureSaysHowMuchTheRoofAdded) {
  const struct {
    int score, roof;
    const char* from;
  } cases[] = {{38, 36, "2 stacking + 36 roof"}, {12, 0, "12 stacking"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    crane->SetScore(c.score);
    // Both figures must be set before Show, because the texts are checked straight after it
    // without a frame in between.
    stack->roofBonus = c.roof;
    win->Show(true, false);
    EXPECT_EQ(win->_populationTxt->text(), std::to_string(c.score));
    EXPECT_EQ(FindObject("Canvas/WinPanel/Bg02/PopulationRow/PopulationFrom").GetComponent<Text>()->text(),
              c.from);
    win->Hide();
  }
}

TEST_F(StackingScreensTest, HidingTheResultDialogMidEntranceStopsIt) {
  crane->_starNum = 3;
  win->Show(true, false);
  // 0.1 s into the 0.3 s pop that starts at 1.5 s, so the box is caught partway.
  StepSeconds(1.6f);
  win->Hide();
  // The scale is compared with what it was when hidden, not with 0 or 1: hiding must freeze the
  // entrance where it stood. The first star, due at 1.8 s, must not start either.
  const float scale = ScaleOf(FindObject("Canvas/WinPanel/Bg02"));
  StepSeconds(1);
  EXPECT_FLOAT_EQ(ScaleOf(FindObject("Canvas/WinPanel/Bg02")), scale);
  EXPECT_FALSE(FindObject("Canvas/WinPanel/Bg02/Stars/StarEffect0").activeSelf());
}

TEST_F(StackingScreensTest, TheFloorColumnHasASlotPerFloorInsideItsBacking) {
  playing->Show();
  playing->InitFloorImage(10);
  Step();
  ASSERT_EQ(playing->floorBgImageList.size(), 10u);
  EXPECT_EQ(playing->floorImageRoot->sizeDelta, glm::vec2(100, 384));
  auto spriteOf = [](const Ref<SceneObject>& o) { return o->GetComponent<Image>()->sprite->name; };
  // The first and the last slot have sprites of their own, and the eight between them share one.
  EXPECT_EQ(spriteOf(playing->floorBgImageList[0]), "floor_slot_0");
  for (int i = 1; i < 9; ++i) EXPECT_EQ(spriteOf(playing->floorBgImageList[i]), "floor_slot_1");
  EXPECT_EQ(spriteOf(playing->floorBgImageList[9]), "floor_slot_2");

  for (int i = 0; i < 10; ++i) playing->AddFloorImage();
  Step();
  // The icons follow the same scheme as the slots, which the last one can only meet once the
  // column is full.
  EXPECT_EQ(spriteOf(playing->floorImageList.front()), "floor_icon_0");
  EXPECT_EQ(spriteOf(playing->floorImageList.back()), "floor_icon_2");
  EXPECT_EQ(playing->floorNumTxt->text(), "10");
  // Each icon covers its slot, and the column's backing holds them all.
  const auto backing = playing->floorImagePos->screenRect();
  for (int i = 0; i < 10; ++i) {
    const auto icon = playing->floorImageList[i]->GetComponent<RectTransform>()->screenRect();
    const auto slot = playing->floorBgImageList[i]->GetComponent<RectTransform>()->screenRect();
    // Only the lower edges are compared, so an icon may be taller than its slot as long as it
    // stays within the backing.
    EXPECT_NEAR(icon.min.y, slot.min.y, 0.01f);
    EXPECT_TRUE(backing.Contains(icon.min) && backing.Contains(icon.max)) << "icon " << i;
  }

  // A shorter column after a full one: the old slots and icons must go. The single slot is both
  // first and last, and the first slot's sprite wins.
  playing->InitFloorImage(1);
  Step();
  ASSERT_EQ(playing->floorBgImageList.size(), 1u);
  EXPECT_EQ(spriteOf(playing->floorBgImageList[0]), "floor_slot_0");
  EXPECT_TRUE(playing->floorImageList.empty());
}

TEST_F(StackingScreensTest, EveryButtonIsAComfortableTapTarget) {
  int buttons = 0;
  // The panels start hidden, so the search has to take in inactive objects.
  for (Button* b : FindObject("Canvas").GetComponentsInChildren<Button>(true)) {
    const RectTransform::Rect r = b->GetComponent<RectTransform>()->rect();
    EXPECT_GE(r.size().x, 96) << b->gameObject().Path();
    EXPECT_GE(r.size().y, 96) << b->gameObject().Path();
    ++buttons;
  }
  // Keeps the test from passing on an empty search, where the loop would check nothing.
  EXPECT_GE(buttons, 6);
}

}  // namespace
}  // namespace ostrel::test
