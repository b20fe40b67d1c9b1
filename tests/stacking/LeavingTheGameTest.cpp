// Ending and leaving a stacking game: nothing of it stays behind in the city or replays in the
// next game, Space reaches the crane only through the open playing screen, and a winning landing
// lets the tower-complete sound be heard.
#include <gtest/gtest.h>

#include <cmath>

#include "StackingWorld.h"
#include "home/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "stacking/Floor.h"
#include "stacking/GameOverPanel.h"
#include "stacking/MenuPanel.h"
#include "stacking/NPCModel.h"
#include "stacking/WinPanel.h"

namespace ostrel::test {
namespace {

// Counts transforms, one to each object, with inactive objects included. Objects already queued
// for destruction are left out, because they stay in the tree until the end of the frame.
int CountObjects() {
  int n = 0;
  for (SceneObject* root : RootObjects())
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) n += !t->gameObject().destroyQueued();
  return n;
}

// Makes a mono sine clip at 22050 samples a second, so 2 seconds come to 44100 samples. Its length
// decides how long isPlaying can stay true in the tests.
std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(5000 * std::sin(i * 0.05));
  return AudioClip::FromSamples(name, 22050, 1, s);
}

// The stacking world inside a view that closes on the way back to the city, with the drop hint,
// the two landing effects, the crowd and its sparkles, the result screens and the sounds.
class LeavingTheGame : public StackingWorld {
 protected:
  void SetUp() override {
    // Set before StackingWorld::SetUp, which runs it on the new stack. The panels have to be made
    // in this order, as the game-over panel and the stack both point to the result panel.
    tune = [this](FloorManager& s) {
      AddCrowd(s);
      for (const char* name : {"Dust", "Burst"}) {
        SceneObject& effect = SceneObject::Create(name, &s.transform());
        effect.SetActive(false);
        s.effectList.push_back(&effect);
      }
      hint = &SceneObject::Create("TapHint");
      hint->SetActive(false);
      win = &SceneObject::Create("WinPanel").AddComponent<WinPanel>();
      win->gameObject().SetActive(false);
      over = &SceneObject::Create("GameOverPanel").AddComponent<GameOverPanel>();
      over->gameObject().SetActive(false);
      over->winPanel = win;
      s._winPanel = win;
      s._gameOverPanel = over;
      AudioManager& audio = SceneObject::Create("AudioManager").AddComponent<AudioManager>();
      audio.normalFloorSounds = {"25", Tone("25", 0.4)};
      audio.perfectComboSounds = {{"perfect_1", Tone("perfect_1", 0.4)}};
      // Five times as long as the landing sounds, so it is still running when a test looks at it
      // just after the landing.
      audio.floorCompleteSound = {"fx_tower_complete", Tone("fx_tower_complete", 2)};
    };
    ASSERT_EQ(Audio::Init(), Audio::Backend::Null);
    StackingWorld::SetUp();
    crane->tapImage = hint;
    game->jorvScene = &stack->gameObject();
  }

  // The game flow test finds the way back finished within 31 frames, so 45 leaves some to spare.
  void Leave(bool keepTower) {
    game->ShowStartScene(keepTower);
    Step(45);  // past the clouds of the way back
  }
  // The lookup throws for a name that has no entry, so asking for a sound that was never set up
  // fails the test and does not read as silent.
  bool Playing(const std::string& sound) { return AudioManager::Instance()->soundDic.at(sound)->isPlaying(); }

  SceneObject* hint = nullptr;
  WinPanel* win = nullptr;
  GameOverPanel* over = nullptr;
};

TEST_F(LeavingTheGame, TheDropHintGoesWithTheGameHoweverItIsLeft) {
  for (bool keepTower : {false, true}) {
    StartGame(6);
    ASSERT_TRUE(WaitForHangingFloor());
    ASSERT_TRUE(hint->activeSelf()) << "the hint shows until the first drop";
    // The state is set directly, with no pause menu opened, because only the way home matters
    // here.
    game->_gameState = GameState::Pause;  // the pause menu's road home
    Leave(keepTower);
    EXPECT_FALSE(hint->activeSelf()) << (keepTower ? "with" : "without") << " the tower";
  }
}

TEST_F(LeavingTheGame, ManyGamesLeftJustAfterALandingLeaveNoCrowdSparkleOrDustBehind) {
  // One game is started and left before counting, so that objects made once and kept on purpose
  // are already part of the baseline.
  StartGame(20);
  Leave(false);
  const int before = CountObjects();
  for (int g = 0; g < 12; ++g) {
    StartGame(20);
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(0);
    ASSERT_TRUE(WaitForHangingFloor());
    DropAt(0);  // perfect: four figures and the burst
    // Stops at the landing itself rather than settling, so the figures and effects are still busy
    // when the game is left.
    for (int i = 0; i < 120 && stack->floorList.size() < 2; ++i) Step();
    ASSERT_EQ(stack->floorList.size(), 2u);
    Step(20);  // figures still walking, effects still up
    // Alternates between the two ways out: even rounds drop the tower and odd rounds keep it.
    Leave(g % 2 == 1);
  }
  EXPECT_EQ(CountObjects(), before) << "objects left over from the games";

  // The effects are looked at only in a new game, since one that was left active inside the closed
  // view would play again when the view reopens.
  StartGame(20);
  EXPECT_FALSE(stack->effectList[0]->activeSelf()) << "the old landing dust replays";
  EXPECT_FALSE(stack->effectList[1]->activeSelf()) << "the old perfect burst replays";
  std::vector<NPCModel*> crowd = stack->gameObject().GetComponentsInChildren<NPCModel>(true);
  EXPECT_TRUE(crowd.empty()) << crowd.size() << " figures from earlier games";
}

TEST_F(LeavingTheGame, SpaceDropsOnlyThroughTheOpenPlayingScreen) {
  struct Case {
    const char* name;
    std::function<void()> cover;
    bool drops;
  };
  MenuPanel* menu = &SceneObject::Create("MenuPanel").AddComponent<MenuPanel>();
  menu->gameObject().SetActive(false);
  // Naming PanelBase::Show calls the base version directly, so a covering panel opens without
  // whatever its own Show would add. The first case covers nothing and proves that Space does
  // work.
  const Case cases[] = {
      {"the playing screen", [] {}, true},
      {"the playing screen hidden", [this] { panel->Hide(); }, false},
      {"the result screen over it", [this] { win->PanelBase::Show(); }, false},
      {"the game-over screen over it", [this] { over->PanelBase::Show(); }, false},
      {"the pause menu over it", [menu] { menu->PanelBase::Show(); }, false},
  };
  for (const Case& c : cases) {
    StartGame(6);
    ASSERT_TRUE(WaitForHangingFloor()) << c.name;
    c.cover();
    InputFeed::KeyDown("space");
    Step();
    InputFeed::KeyUp("space");
    Step();
    // Whether the floor was let go is read from the floor itself, two frames after the key went
    // down.
    EXPECT_EQ(stack->_currentFloor->_isDown, c.drops) << c.name;
    // All three are hidden whichever one was opened, so no cover reaches into the next case.
    for (PanelBase* p : std::initializer_list<PanelBase*>{win, over, menu}) p->PanelBase::Hide();
    Leave(false);
  }
}

TEST_F(LeavingTheGame, AWinningLandingLetsTheTowerCompleteSoundPlayOn) {
  struct Case {
    float offset;
    const char* landingSound;
  };
  // A 0.4 landing has the lowest grade and plays the normal floor sound, while a centred one plays
  // the first perfect sound. Both must leave the tower sound running.
  for (Case c : {Case{0.4f, "25"}, Case{0.0f, "perfect_1"}}) {
    StartGame(2);
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(0);
    ASSERT_TRUE(WaitForHangingFloor());
    // The second floor completes a tower of two, so the landing sound and the tower sound start
    // together.
    DropAndSettle(c.offset);
    ASSERT_EQ(state(), GameState::Win) << c.offset;
    EXPECT_TRUE(Playing(c.landingSound)) << c.offset;
    EXPECT_TRUE(Playing("fx_tower_complete")) << "cut off by " << c.landingSound;
    // The result screen is closed before leaving, so the next case starts without it.
    win->Hide();
    Leave(true);
  }
}

TEST_F(LeavingTheGame, ALostGameStillPlaysTheTowerCompleteSound) {
  StartGame(6);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(3);  // far off the tower: the last life goes
  // The fall ends the game some frames after the drop; the limit keeps a game that never ends from
  // hanging the test.
  for (int i = 0; i < 120 && state() != GameState::GameOver; ++i) Step();
  ASSERT_EQ(state(), GameState::GameOver);
  EXPECT_TRUE(win->isShow) << "no video ready: straight to the result screen";
  EXPECT_TRUE(Playing("fx_tower_complete"));
}

}  // namespace
}  // namespace ostrel::test
