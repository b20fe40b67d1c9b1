// The city: a colour-rule search over the largest district with a mixed city on it; one steady
// frame of the city with a tower hovering in hand; and the whole game on its home view with every
// cell of all five districts built (the full city view), as a frame and, with a display, drawn at
// 540 x 960 and 1080 x 1920. Each with the heap allocations it makes once warmed up (goal: none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "city/AreaManager.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "data/BuildMapFile.h"
#include "data/LoadData.h"
#include "data/ProgressFile.h"
#include "home/StartPanel.h"

namespace {
using namespace ostrel;

// [Parts] -------------------------------------------------------------------------------------

// District 5 (7 x 7) with towers of the four colours in a repeating pattern.
AreaManager& BuildDistrict() {
  World::Reset();
  SceneObject& obj = SceneObject::Create("AreaManager");
  AreaManager& area = obj.AddComponent<AreaManager>();
  for (int d = 1; d <= 5; ++d) {
    SceneObject& grid = SceneObject::Create("BuildArea" + std::to_string(d));
    const int n = std::ssize(area.AreaMap(d));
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

// These reset the world: they run before the whole-game benchmarks.
void BM_ColourRuleSearch(benchmark::State& state) {
  AreaManager& area = BuildDistrict();
  bool (AreaManager::*search[])() = {
      &AreaManager::SearchCanBuildAreaType1, &AreaManager::SearchCanBuildAreaType2,
      &AreaManager::SearchCanBuildAreaType3, &AreaManager::SearchCanBuildAreaType4};
  auto run = search[state.range(0) - 1];
  for (int i = 0; i < 10; ++i) (area.*run)();
  long before = bench::Allocations();
  long searches = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize((area.*run)());
    ++searches;
  }
  state.counters["allocs_per_search"] =
      static_cast<double>(bench::Allocations() - before) / std::max(searches, 1L);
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
  long before = bench::Allocations();
  long frames = 0;
  for (auto _ : state) {
    res.OnUpdate();
    game.OnUpdate();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / std::max(frames, 1L);
  World::Reset();
}
BENCHMARK(BM_CityFrameWithTowerInHand);

// [Whole game] --------------------------------------------------------------------------------

// A saved city with a tower on every cell of every district, and every district open.
void LayDownFullCity(const std::string&) {
  SceneObject& probe = SceneObject::Create("AreaManager");
  AreaManager& area = probe.AddComponent<AreaManager>();
  BuildMapData map;
  for (int street = 1; street <= 5; ++street) {
    const int n = std::ssize(area.AreaMap(street));
    for (int k = 0; k < n * n; ++k) {
      BuildFloorData tower;
      tower.streetId = street;
      tower.areaId = k;
      tower.colorType = 1 + (k + street) % 4;
      tower.typeBuildId = k % 5;
      tower.pop = 10;
      tower.starNum = 3;
      map.buildFloorDatas.push_back(tower);
    }
  }
  World::Reset();
  BuildMapFile::Save(map);
  ProgressFile::WriteLocks(LoadData::kStreetFile, std::vector<bool>(5, false));
  // A player with a full city has launched the game many times: no first-launch hint.
  Settings::Open(Files::DataPath("settings.db"));
  Settings::SetInt(StartPanel::GameCountKey, 150);
  Settings::Close();
}

bench::GameSession& Session() {
  std::unique_ptr<bench::GameSession>& session = bench::SessionSlot();
  if (!session) {
    session = std::make_unique<bench::GameSession>(bench::SessionOptions{.prepareData = LayDownFullCity});
    session->RunUntil(
        [] {
          SceneObject* home = SceneObject::Find("Canvas/StartPanel");
          return home && home->activeInHierarchy();
        },
        60 * 30);
    session->Frames(600);  // the home view's arrival tweens settle
  }
  return *session;
}

void BM_CityFrameAllBuilt(benchmark::State& state) {
  bench::GameSession& session = Session();
  const long before = bench::Allocations();
  bench::TraceAllocations(true);
  for (auto _ : state) session.Frame();
  bench::TraceAllocations(false);
  const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
}
BENCHMARK(BM_CityFrameAllBuilt)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The full city view drawn into a window of the argument's width (portrait 9:16).
void BM_CityView(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  bench::GameSession& session = Session();
  if (!session.OpenWindow(width, width * 16 / 9)) {
    state.SkipWithError("no display");
    return;
  }
  bench::MeasureDrawnFrames(state, session, "city-view");
}
BENCHMARK(BM_CityView)->Arg(540)->Arg(1080)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv);
}
