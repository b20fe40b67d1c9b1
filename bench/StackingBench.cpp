// The stacking game: the tower's sway alone over 10, 30 and 60 floors, and its forecast for one
// drop decision; one whole frame of the game in play (crane, sway, physics step, tweens, screens)
// with a tower type of 10, 100 and 1000 floors stacked up to its roof; and, with a display, the
// stacking view drawn at 540 x 960 and 1080 x 1920. Each with the heap allocations of a steady
// frame (goal: none).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <memory>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "flow/Z_GameManager.h"
#include "platform/Tween.h"
#include "stacking/CamerMove.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/PlayingPanel.h"
#include "stacking/SwayForecast.h"

namespace {
using namespace ostrel;

// [Sway alone] --------------------------------------------------------------------------------

// A stacked tower as the floor stack keeps it after landings a little off centre.
FloorManager& BuildTower(int floors) {
  World::Reset();
  SceneObject& flow = SceneObject::Create("GameManager");
  auto& game = flow.AddComponent<Z_GameManager>();
  SceneObject& stackObj = SceneObject::Create("FloorManager");
  auto& stack = stackObj.AddComponent<FloorManager>();
  game._floorManager = &stack;
  stack.SetEvent();
  for (int i = 0; i < floors; ++i) {
    SceneObject& floor = SceneObject::Create("Floor", &stackObj.transform());
    floor.transform().SetPosition({0, 1.385f + 2.77f * i, 0});
    SceneObject& end = SceneObject::Create("EndPos", &floor.transform());
    end.transform().SetLocalPosition({0, -1.385f, 0});
    FloorInfo info;
    info._obj = &floor;
    info._endPos = &end.transform();
    info._width = 4;
    info._height = 2.77f;
    stack.floorList.push_back(info);
    float x = i == 0 ? 0 : ((i % 3) - 1) * 0.5f;
    stack.xFloorPos.push_back(x);
    stack.yFloorPos.push_back(i == 0 ? 0 : 2.77f);
    stack.zAngle.push_back(0);
    stack.xfloorDis.push_back(x * x / 4 / 0.16f / 2);
    stack.s2RotateValue.push_back(1);
    stack._floorRotateValue.push_back(0);
  }
  return stack;
}

// Runs before any whole-game benchmark: it resets the world.
void BM_TowerSway(benchmark::State& state) {
  FloorManager& stack = BuildTower(static_cast<int>(state.range(0)));
  Z_GameManager& game = *Z_GameManager::Instance();
  auto& sway = game.GameStateEvent.back();
  for (int i = 0; i < 10; ++i) sway(GameState::Playing);
  long before = bench::Allocations();
  long frames = 0;
  for (auto _ : state) {
    sway(GameState::Playing);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / std::max(frames, 1L);
  benchmark::DoNotOptimize(stack._floorRotateValue.data());
  World::Reset();
}
BENCHMARK(BM_TowerSway)->Arg(10)->Arg(30)->Arg(60);

// One drop decision of the bot: the top floor's pose asked for every frame of a 20 s look-ahead,
// with the touch about 40 frames after each tap, as the drop prediction asks for it.
void BM_SwayForecast(benchmark::State& state) {
  FloorManager& stack = BuildTower(static_cast<int>(state.range(0)));
  SwayForecast forecast;
  glm::vec3 position;
  glm::quat rotation;
  auto decide = [&] {
    forecast.Reset(stack, 1.0f / 60);
    for (int k = 1; k <= 1200; ++k) {
      forecast.TopPose(k, position, rotation);
      forecast.TopPose(k + 39, position, rotation);
      forecast.TopPose(k + 38, position, rotation);
    }
  };
  decide();
  long before = bench::Allocations();
  long decisions = 0;
  for (auto _ : state) {
    decide();
    ++decisions;
  }
  state.counters["allocs_per_decision"] =
      static_cast<double>(bench::Allocations() - before) / std::max(decisions, 1L);
  benchmark::DoNotOptimize(position);
  World::Reset();
}
BENCHMARK(BM_SwayForecast)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// [Whole game] --------------------------------------------------------------------------------

bench::GameSession& Session() {
  std::unique_ptr<bench::GameSession>& session = bench::SessionSlot();
  if (!session) {
    session = std::make_unique<bench::GameSession>(bench::SessionOptions{.playTower = 1});
    session->RunUntil(
        [] {
          auto* stack = FloorManager::Instance();
          auto* crane = JORVPlayerController::Instance();
          return stack && crane && stack->_currentFloor && stack->CurrentHeight() == 0 &&
                 Z_GameManager::Instance()->_gameState == GameState::Playing;
        },
        60 * 30);
  }
  return *session;
}

// A game of a tower type with `floors` floors, stacked with perfect landings up to the roof,
// which hangs on the crane. The crowd that landings call is left out: it walks off in seconds.
bool StackTower(int floors) {
  bench::GameSession& session = Session();
  auto* stack = FloorManager::Instance();
  auto* crane = JORVPlayerController::Instance();
  auto* camera = CamerMove::Instance();
  if (!stack || !crane || !camera || !stack->_currentFloor) return false;
  static const glm::vec3 craneStart = crane->transform().position();
  static const glm::vec3 cameraStart = camera->transform().position();

  stack->ClearFloor();
  stack->_currentIndex = 0;
  stack->landingGrades.clear();
  stack->_maxFloorNum = floors;
  if (stack->_playingPanel) stack->_playingPanel->InitFloorImage(floors);
  Tweens::Kill(crane->transform());
  crane->transform().SetPosition(craneStart);
  camera->transform().SetPosition(cameraStart);
  session.Frame();  // the old floors go

  std::vector<Prefab> crowd = std::move(stack->npcModelList);
  stack->npcModelList.clear();
  stack->CreateFloor();
  float rise = 0;
  for (int i = 0; i < floors - 1 && stack->_currentFloor; ++i) {
    Floor& floor = *stack->_currentFloor;
    Transform& t = floor.transform();
    glm::vec3 at = stack->listPos ? stack->listPos->position() : stack->transform().position();
    if (!stack->floorList.empty()) {
      const FloorInfo& top = stack->floorList.back();
      at = top._obj->transform().position() + glm::vec3(0, (top._height + floor._info._height) * 0.5f, 0);
    }
    t.SetParent(&stack->transform(), true);
    t.SetPosition(at);
    t.SetRotation(glm::quat(1, 0, 0, 0));
    if (floor._rigidbody) floor._rigidbody->isKinematic = true;
    if (floor._info._lineObj) floor._info._lineObj->SetActive(false);
    floor._isDown = true;
    if (i > 0) rise += floor._info._height;
    stack->AddFloor(floor._info, FloorAnimType::None, false, i == 0 ? 0 : 3, 1);
    Destroy(&floor);  // its landing logic goes, as after a landing
    stack->CreateFloor();
  }
  stack->npcModelList = std::move(crowd);
  const glm::vec3 up(0, rise, 0);
  crane->transform().SetPosition(crane->transform().position() + up);
  camera->transform().SetPosition(camera->transform().position() + up);
  session.Frames(600);  // landings' effects and the swing's easing to its new tuning settle
  return stack->CurrentHeight() == floors - 1;
}

void BM_StackingFrame(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  if (!StackTower(floors)) {
    state.SkipWithError("no stacking game in play");
    return;
  }
  bench::GameSession& session = Session();
  const long before = bench::Allocations();
  bench::TraceAllocations(true);
  for (auto _ : state) session.Frame();
  bench::TraceAllocations(false);
  const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  state.counters["floors"] = FloorManager::Instance()->CurrentHeight() + 1;
}
BENCHMARK(BM_StackingFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Clearing a stacked tower: the floors queued for destruction and the frame that destroys them
// (goal: linear in the floors, a 2000-floor tower under 5 ms). Under callgrind
// (bench/clear-instructions) the clear alone is collected and dumped per size.
void BM_ClearTower(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  bench::GameSession& session = Session();
  for (auto _ : state) {
    state.PauseTiming();
    const bool stacked = StackTower(floors);
    state.ResumeTiming();
    if (!stacked) {
      state.SkipWithError("no stacking game in play");
      return;
    }
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    FloorManager::Instance()->ClearFloor();
    session.Frame();
    CALLGRIND_TOGGLE_COLLECT;
    state.PauseTiming();
    char name[32];
    std::snprintf(name, sizeof name, "clear-%d", floors);
    CALLGRIND_DUMP_STATS_AT(name);
    FloorManager::Instance()->CreateFloor();  // the next game's first floor, as a new game has
    state.ResumeTiming();
  }
  state.counters["floors"] = floors;
}
BENCHMARK(BM_ClearTower)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The stacking view drawn into a window of the argument's width (portrait 9:16), 100 floors.
void BM_StackingView(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  bench::GameSession& session = Session();
  if (!session.OpenWindow(width, width * 16 / 9)) {
    state.SkipWithError("no display");
    return;
  }
  if (!StackTower(100)) {
    state.SkipWithError("no stacking game in play");
    return;
  }
  bench::MeasureDrawnFrames(state, session, "stacking-view");
}
BENCHMARK(BM_StackingView)->Arg(540)->Arg(1080)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv);
}
