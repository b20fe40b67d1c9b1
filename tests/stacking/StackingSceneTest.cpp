// The stacking part of the main scene: its templates are complete, and whole games play on it.
#include <gtest/gtest.h>

#include "app/DropAction.h"
#include "app/ScriptRunner.h"
#include "city/Q_GameManager.h"
#include "content/StackingPart.h"
#include "data/Global.h"
#include "data/LoadData.h"
#include "flow/PlayTower.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "stacking/CamerMove.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/NPCModel.h"
#include "stacking/PlayingPanel.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Searches from every root object, so components are found wherever they were parented. The
// pointers are a snapshot: collect them again after a Step, which may destroy their objects.
template <class T>
std::vector<T*> FindAllComponents() {
  std::vector<T*> all;
  for (SceneObject* root : RootObjects())
    for (T* t : root->GetComponentsInChildren<T>(true)) all.push_back(t);
  return all;
}

class StackingSceneTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Random::Seed(11);
    InstallDropAction();
    LoadScene([] {
      SceneObject::Create("LoadData").AddComponent<LoadData>();
      MainSceneContext ctx;
      SceneObject& canvas = SceneObject::Create("Canvas");
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>();
      ctx.canvas = &canvas;
      BuildStackingPart(ctx);
      // The playing screen runs the combo time; the screens part is not in this scene.
      SceneObject& screen = SceneObject::Create("PlayingPanel", &canvas.transform());
      Ref<PlayingPanel> panel(&screen.AddComponent<PlayingPanel>());
      // The scene lambda captures nothing, so the panel leaves it through the static game_panel,
      // which each SetUp overwrites.
      ctx.links.push_back([panel](MainSceneContext&) { game_panel = panel; });
      // Links run after the building steps, so they can refer to objects that did not exist when
      // they were pushed.
      for (auto& link : ctx.links) link(ctx);
    });
    game = Z_GameManager::Instance();
  }

  // The stacking objects exist once the game was entered; they get the screen then.
  void Enter() {
    // FloorManager::Instance() is empty until ShowPlayingScene has created the stacking objects. A
    // test that wants its own level must set curBuildData before calling Enter. The panel is
    // handed over before the first Step here, so these frames already run with it.
    game->ShowPlayingScene(1);
    stack = FloorManager::Instance();
    ASSERT_TRUE(stack);
    stack->_playingPanel = game_panel;
    JORVPlayerController::Instance()->_playingPanel = game_panel;
    Step(2);
  }

  // Each pass lets the runner act and then steps the frame, so the input it feeds is there for
  // that frame. A failing action reports its reason here; a script still unfinished after 7200
  // frames just returns false, so callers must check the result.
  bool RunScript(const std::string& text) {
    ScriptRunner runner(ParseScript(text).actions);
    for (int i = 0; i < 60 * 120 && !runner.finished(); ++i) {
      runner.BeforeFrame(1.0f / 60);
      if (runner.failed()) {
        ADD_FAILURE() << runner.failure();
        return false;
      }
      Step();
    }
    return runner.finished();
  }

  // Checks before stepping, so a condition that already holds costs no frame, and once more after
  // the last Step.
  bool WaitUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  FloorManager* stack = nullptr;
  Z_GameManager* game = nullptr;
  static inline Ref<PlayingPanel> game_panel;
};

TEST_F(StackingSceneTest, TemplatesCarryMarkersBodiesAndTags) {
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_gameState, GameState::Pause);
  EXPECT_FALSE(game->jorvScene->activeSelf());
  EXPECT_FALSE(stack);  // created with the stacking game's objects on its first entry
  game->ShowPlayingScene(1);
  stack = FloorManager::Instance();
  ASSERT_TRUE(stack);
  ASSERT_EQ(stack->floorPrefabs.size(), 4u);
  for (const FloorPrefab& tower : stack->floorPrefabs) {
    ASSERT_EQ(tower._normalFloor.size(), 3u) << tower.name;
    ASSERT_EQ(tower._topFloor.size(), 2u) << tower.name;
    std::vector<const Prefab*> all = {&tower._galleryFloor, &tower._topFloor[0], &tower._topFloor[1]};
    for (const auto& p : tower._normalFloor) all.push_back(&p);
    for (const Prefab* p : all) {
      SceneObject& copy = p->Instantiate();
      Floor* floor = copy.GetComponent<Floor>();
      ASSERT_TRUE(floor) << p->name();
      EXPECT_TRUE(copy.CompareTag("Floor")) << p->name();
      ASSERT_TRUE(floor->_rigidbody && floor->_collider) << p->name();
      // A kinematic body without gravity is not moved by the simulation, so a new floor can hang
      // on the crane until it is released.
      EXPECT_TRUE(floor->_rigidbody->isKinematic);
      EXPECT_FALSE(floor->_rigidbody->useGravity);
      floor->Init(stack->goldenEffect, FloorType::Normal, 2, 8);
      // These are the kWidth and kHeight of the plain box floors, so an offset tested on those
      // means the same distance on the real templates.
      EXPECT_NEAR(floor->_info._width, 4, 1e-4f) << p->name();
      EXPECT_NEAR(floor->_info._height, 2.77f, 1e-4f) << p->name();
      EXPECT_TRUE(floor->_info._lineObj && floor->_info._modelObj && floor->_info._goldEffect) << p->name();
      Destroy(&copy);
    }
  }
  EXPECT_EQ(stack->effectList.size(), 2u);
  EXPECT_EQ(stack->npcModelList.size(), 2u);
  EXPECT_TRUE(stack->npcEffect);
  EXPECT_TRUE(CamerMove::Instance() && CamerMove::Instance()->floorEndPos);
  EXPECT_TRUE(SceneObject::FindWithTag("Box"));
  EXPECT_FALSE(stack->_setPlayerInfoList.empty());
}

TEST_F(StackingSceneTest, PlayTowerStartsTheFirstLevelOfItsType) {
  StartPlayTower(2);
  Step(3);
  stack = FloorManager::Instance();
  ASSERT_TRUE(stack);
  EXPECT_EQ(game->_gameState, GameState::Playing);
  EXPECT_EQ(stack->_prefabIndex, 0);  // blue tower template
  const BuildData& level = Global::Instance().BuildDataList2.front();
  EXPECT_EQ(stack->_maxFloorNum, level.floorNum);
  // Compares addresses: the game must point at the entry in the global list, not at a copy of it.
  EXPECT_EQ(Q_GameManager::Instance()->curBuildData, &Global::Instance().BuildDataList2.front());
}

TEST_F(StackingSceneTest, CentredDropsBuildTheWholeTowerWithItsBestRoof) {
  BuildData level(1, 1, 6, true, true, 0, false, 0);
  // The manager keeps a pointer to the local level, which therefore has to stay in scope while the
  // game runs. It is set before Enter, which starts the game.
  SceneObject::Create("City").AddComponent<Q_GameManager>().curBuildData = &level;
  Enter();
  auto* crane = JORVPlayerController::Instance();
  ASSERT_TRUE(stack && crane);
  int crowdSeen = 0;
  for (int floor = 0; floor < 6; ++floor) {
    // A game that ends early stops the wait at once and is caught by the next check, instead of
    // using up all 900 frames.
    ASSERT_TRUE(WaitUntil([&] { return crane->isClick() || game->_gameState != GameState::Playing; }, 900));
    ASSERT_EQ(game->_gameState, GameState::Playing);
    ASSERT_TRUE(RunScript("drop 0\n")) << "floor " << floor;
    ASSERT_TRUE(WaitUntil([&] {
      // Counted inside the predicate, which runs once per frame, because the figures vanish again;
      // the highest number seen is kept.
      crowdSeen = std::max<int>(crowdSeen, std::ssize(FindAllComponents<NPCModel>()));
      return std::ssize(stack->floorList) == floor + 1;
    }));
  }
  EXPECT_EQ(game->_gameState, GameState::Win);
  EXPECT_EQ(stack->floorList.back().floorType, FloorType::Top02);
  EXPECT_TRUE(stack->floorData02.isTop);
  EXPECT_GE(crane->_starNum, 1);
  EXPECT_GE(crowdSeen, 4);  // a perfect landing brings four figures
  // The figures walk in and vanish on their own.
  Step(60 * 8);
  EXPECT_TRUE(FindAllComponents<NPCModel>().empty());
}

TEST_F(StackingSceneTest, DropsLandWhereAskedUpATallTower) {
  BuildData level(1, 4, 16, true, true, 0, false, 0);
  SceneObject::Create("City").AddComponent<Q_GameManager>().curBuildData = &level;
  Enter();
  auto* crane = JORVPlayerController::Instance();
  // Fourteen drops stay below the level's 16 floors, so the tower is not finished. After the
  // ground floor no offset is smaller than 0.15, since a perfect landing would be centred and lose
  // the asked offset.
  const float asked[] = {0,     0.2f,   -0.15f, 0.27f,  -0.25f, 0.18f, -0.2f,
                         0.22f, -0.17f, 0.3f,   -0.28f, 0.2f,   -0.2f, 0.25f};
  for (float offset : asked) {
    ASSERT_TRUE(WaitUntil([&] { return crane->isClick(); }, 900));
    size_t before = stack->floorList.size();
    ASSERT_TRUE(RunScript("drop " + std::to_string(offset) + "\n"));
    ASSERT_TRUE(WaitUntil([&] { return stack->floorList.size() == before + 1; }, 300)) << offset;
    // The count before the drop is also the new floor's index. The ground floor has none below it
    // to measure from.
    if (before == 0) continue;
    // xFloorPos is measured from the floor below, not from the scene origin: the third floor,
    // asked for -0.15, is expected at -0.6, although the two shifts add up to 0.8 - 0.6 = 0.2.
    EXPECT_NEAR(stack->xFloorPos[before] / 4, offset, 0.01f)
        << "floor " << before << " at swing speed " << crane->_V;
  }
}

}  // namespace
}  // namespace ostrel::test
