// The city: a colour-rule search over the largest district with a mixed city on it, and one
// steady frame of the city with a tower hovering in hand; both with the heap allocations each
// makes once warmed up (goal: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "city/AreaManager.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "engine/core/World.h"
#include "platform/Scene.h"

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

// District 5 (7 x 7) with towers of the four colours in a repeating pattern.
AreaManager& BuildDistrict() {
  World::Reset();
  SceneObject& obj = SceneObject::Create("AreaManager");
  AreaManager& area = obj.AddComponent<AreaManager>();
  for (int d = 1; d <= 5; ++d) {
    SceneObject& grid = SceneObject::Create("BuildArea" + std::to_string(d));
    const int n = static_cast<int>(area.AreaMap(d).size());
    for (int k = 0; k < n * n; ++k) {
      SceneObject& cell = SceneObject::Create("Cell", &grid.transform());
      AreaItem& item = cell.AddComponent<AreaItem>();
      if (k % 3 != 2) item.CubeColor = static_cast<ItemColor>((k * 7 / 3) % 4);
    }
    area.BuildArea.push_back(&grid);
  }
  area.SetCurStreetId(5);
  return area;
}

void BM_ColourRuleSearch(benchmark::State& state) {
  AreaManager& area = BuildDistrict();
  bool (AreaManager::*search[])() = {
      &AreaManager::SearchCanBuildAreaType1, &AreaManager::SearchCanBuildAreaType2,
      &AreaManager::SearchCanBuildAreaType3, &AreaManager::SearchCanBuildAreaType4};
  auto run = search[state.range(0) - 1];
  for (int i = 0; i < 10; ++i) (area.*run)();
  long before = g_allocations.load();
  long searches = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize((area.*run)());
    ++searches;
  }
  state.counters["allocs_per_search"] =
      static_cast<double>(g_allocations.load() - before) / std::max(searches, 1L);
  state.counters["cells_found"] = static_cast<double>(area.CanBuildList.size());
  World::Reset();
}
BENCHMARK(BM_ColourRuleSearch)->DenseRange(1, 4);

void BM_CityFrameWithTowerInHand(benchmark::State& state) {
  World::Reset();
  ResManager& res = SceneObject::Create("ResManager").AddComponent<ResManager>();
  Q_GameManager& game = SceneObject::Create("Q_GameManager").AddComponent<Q_GameManager>();
  res.CurBuildMode = &SceneObject::Create("Tower");
  res.CurBuildMode->transform().SetPosition({0, 12, 0});
  res.StartBuildUpDown();
  for (int i = 0; i < 10; ++i) {
    res.OnUpdate();
    game.OnUpdate();
  }
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    res.OnUpdate();
    game.OnUpdate();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / std::max(frames, 1L);
  World::Reset();
}
BENCHMARK(BM_CityFrameWithTowerInHand);

}  // namespace

BENCHMARK_MAIN();
