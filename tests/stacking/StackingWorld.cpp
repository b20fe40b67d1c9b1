/*
 * Builds a stacking scene by hand and plays it through taps and frame steps. SetUp creates the
 * objects and connects their pointers, StartGame hands over a level, and WaitForHangingFloor steps
 * until a floor can be dropped. DropAt then aims the crane and taps, and DropAndSettle steps on
 * until the landing or the end of the game shows. The order matters, since a tap needs a hanging
 * floor and that needs a started game.
 */
#include "StackingWorld.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "stacking/DropPredictor.h"
#include "stacking/Floor.h"
#include "stacking/NPCModel.h"

namespace ostrel::test {
namespace {
// Returns a recipe, not a floor: the lambda runs after this function has returned, so it captures
// the sizes by value, and it gives each floor its own parts and _info pointers. The markers are
// children and therefore move and tilt with the floor; Top and End sit 2.77 / 2 = 1.385 above and
// below the centre.
Prefab BoxFloor(const std::string& name, float width, float height) {
  return Prefab(name, [name, width, height]() -> SceneObject& {
    SceneObject& root = SceneObject::Create(name);
    root.SetTag("Floor");
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = root.AddComponent<BoxCollider>();
    box.size = {width, height, width};
    auto& floor = root.AddComponent<Floor>();
    auto marker = [&](const char* n, glm::vec3 p) -> Transform* {
      SceneObject& m = SceneObject::Create(n, &root.transform());
      m.transform().SetLocalPosition(p);
      return &m.transform();
    };
    floor._info._obj = &root;
    floor._info._modelObj = &SceneObject::Create("Model", &root.transform());
    floor._info._topPos = marker("Top", {0, height / 2, 0});
    floor._info._endPos = marker("End", {0, -height / 2, 0});
    floor._info._leftPos = marker("Left", {-width / 2, 0, 0});
    floor._info._rightPos = marker("Right", {width / 2, 0, 0});
    floor._rigidbody = &body;
    floor._collider = &box;
    return root;
  });
}
}  // namespace

void AddCrowd(FloorManager& stack) {
  Prefab figure("Figure", []() -> SceneObject& {
    SceneObject& o = SceneObject::Create("Figure");
    o.AddComponent<NPCModel>();
    auto& trigger = o.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.3f;
    return o;
  });
  stack.npcModelList = {figure, figure};
  stack.npcEffect = Prefab("Sparkle", []() -> SceneObject& { return SceneObject::Create("Sparkle"); });
}

void StackingWorld::SetUp() {
  WorldFixture::SetUp();
  Random::Seed(7);
  LoadScene([this] {
    SceneObject& ground = SceneObject::Create("Ground");
    ground.SetTag("Box");
    // The box is 1 thick, so its top face lies at y = 0.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {60, 1, 20};

    SceneObject& cam = SceneObject::Create("Camera");
    cam.transform().SetPosition({0, 8, -30});
    camera = &cam.AddComponent<CamerMove>();
    SceneObject& low = SceneObject::Create("FloorEndPos");
    camera->floorEndPos = &low.transform();

    SceneObject& ui = SceneObject::Create("PlayingPanel");
    panel = &ui.AddComponent<PlayingPanel>();
    panel->isShow = true;

    SceneObject& craneObj = SceneObject::Create("Crane");
    craneObj.transform().SetPosition({0, 1.5f + kHeight * 0.5f + 3 + 4.48f, 0});
    crane = &craneObj.AddComponent<JORVPlayerController>();
    SceneObject& arm = SceneObject::Create("Arm", &craneObj.transform());
    SceneObject& hook = SceneObject::Create("Hook", &arm.transform());
    hook.transform().SetLocalPosition({0, -3, 0});
    SceneObject& point = SceneObject::Create("Point", &hook.transform());
    SceneObject& head = SceneObject::Create("Head", &hook.transform());
    crane->_rotate360 = &arm.transform();
    crane->_rotateObj = &hook.transform();
    crane->_pointPos = &point.transform();
    crane->headPos = &head.transform();
    crane->_playingPanel = panel;

    SceneObject& stackObj = SceneObject::Create("Stack");
    stack = &stackObj.AddComponent<FloorManager>();
    SceneObject& list = SceneObject::Create("ListPos", &stackObj.transform());
    stack->listPos = &list.transform();
    stack->headPos = &head.transform();
    stack->_playingPanel = panel;
    stack->comboTimer = 5;
    stack->comboMinusValue = 1;
    stack->comboLeastValue = 2;
    stack->setLimitValue01 = 5;
    // No swing at all, so the tests place the hanging floor themselves.
    stack->_setPlayerInfoList = {{0, 0, 0, 0}};
    FloorPrefab tower;
    tower.name = "Test";
    tower.normalScore = 20;
    tower.bestScore = 50;
    tower.bestScoreCondition = 0;
    tower._starCondition = {10, 20, 30};
    tower._normalFloor = {BoxFloor("Ground floor", kWidth, kHeight), BoxFloor("Middle A", kWidth, kHeight),
                          BoxFloor("Middle B", kWidth, kHeight)};
    tower._galleryFloor = BoxFloor("Gallery", kWidth, kHeight);
    tower._galleryCondition = 100;
    tower._topFloor = {BoxFloor("Roof", kWidth, kHeight), BoxFloor("Best roof", kWidth, kHeight)};
    // Four equal towers, so a level gets the same floors whichever of them it selects.
    stack->floorPrefabs = {tower, tower, tower, tower};
    // Comes after the defaults, so a test can override them, and before the game manager is
    // created.
    if (tune) tune(*stack);

    SceneObject& cityObj = SceneObject::Create("City");
    city = &cityObj.AddComponent<Q_GameManager>();

    SceneObject& flow = SceneObject::Create("GameManager");
    game = &flow.AddComponent<Z_GameManager>();
    game->_playerController = crane;
    game->_floorManager = stack;
  });
}

void StackingWorld::TearDown() {
  // Input state is shared by the whole process, so a press left held would reach the next test.
  InputFeed::Reset();
  WorldFixture::TearDown();
}

void StackingWorld::StartGame(int floorNum, bool hasRoof) {
  // The city keeps a pointer to the level, so it lives in a member rather than in a local. It has
  // to be set before ShowPlayingScene starts the game.
  build = BuildData(1, 1, floorNum, hasRoof, false, 1, false, 0);
  city->curBuildData = &build;
  game->ShowPlayingScene(1);
  Step(2);
}

bool StackingWorld::WaitForHangingFloor(float timeoutSeconds) {
  for (int i = 0; i < static_cast<int>(timeoutSeconds * 60); ++i) {
    if (crane->isClick() && stack->_currentFloor && !stack->_currentFloor->_isDown) return true;
    if (state() != GameState::Playing) return false;
    Step();
  }
  return false;
}

void StackingWorld::DropAt(float offset) {
  float x = 0;
  // Without a floor there is nothing to measure from: the crane goes to x = 0 and the offset is
  // ignored.
  if (!stack->floorList.empty()) {
    const FloorInfo& top = stack->_firstFloor;
    // The point is given in the top floor's own space, so its tilt is included: 0.2 on a floor 4
    // wide is 0.8 along it.
    x = top._obj->transform().TransformPoint({offset * top._width, 0, 0}).x;
  }
  glm::vec3 p = crane->transform().position();
  crane->transform().SetPosition({x, p.y, p.z});
  // The tower sways meanwhile: correct the aim by the predicted landing.
  for (int i = 0; i < 3 && !stack->floorList.empty(); ++i) {
    DropPrediction landing = DropPredictor::Predict(1.0f / 60);
    if (!landing.valid) break;
    // Moves by the remaining error: asked 0.2 and predicted 0.17 gives 0.03 * 4 = 0.12 more. An
    // invalid prediction keeps the last aim.
    x += (offset - landing.offset) * stack->_firstFloor._width;
    crane->transform().SetPosition({x, p.y, p.z});
  }
  InputFeed::PointerDown({10, 10});
  InputFeed::PointerUp({10, 10});
  Step();
}

void StackingWorld::DropAndSettle(float offset) {
  // Taken before the drop, so a landing shows as a changed count; isClick is awaited as well, so
  // the next floor can be dropped on return. After 600 frames the loop gives up without failing,
  // so tests must check the result.
  size_t before = stack->floorList.size();
  DropAt(offset);
  for (int i = 0; i < 600; ++i) {
    Step();
    if (state() != GameState::Playing) break;
    if (stack->floorList.size() != before && crane->isClick()) break;
  }
}

}  // namespace ostrel::test
