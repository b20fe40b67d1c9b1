// The tower's sway: one frame of it over a tower of 10, 30 and 60 floors, and the heap
// allocations each frame makes once warmed up (goal: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/World.h"
#include "flow/Z_GameManager.h"
#include "platform/Scene.h"
#include "stacking/FloorManager.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {
using namespace ostrel;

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

void BM_TowerSway(benchmark::State& state) {
  FloorManager& stack = BuildTower(static_cast<int>(state.range(0)));
  Z_GameManager& game = *Z_GameManager::Instance();
  auto& sway = game.GameStateEvent.back();
  for (int i = 0; i < 10; ++i) sway(GameState::Playing);
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    sway(GameState::Playing);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / std::max(frames, 1L);
  benchmark::DoNotOptimize(stack._floorRotateValue.data());
  World::Reset();
}
BENCHMARK(BM_TowerSway)->Arg(10)->Arg(30)->Arg(60);

}  // namespace

BENCHMARK_MAIN();
