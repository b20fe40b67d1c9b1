// A long session stays as cheap as its start: a 100-game stacking soak (`--play-tower 1
// --autoplay --games 100`), its world frames cut into windows of 3 game minutes from the first
// game on. Reported: the first and the last whole window's cost per frame (thread CPU time), how
// far the last is from the first (goal: within 5 %), and the scene objects alive at the end of
// each, which stay level unless something piles up.
// Under callgrind (bench/soak-instructions) each window is also dumped on its own, so its
// instructions per frame can be read; instrumentation follows the windows.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <ctime>

#include "GameSession.h"
#include "app/AutoplayBot.h"
#include "flow/Z_GameManager.h"

namespace {
using namespace ostrel;

constexpr double kWindowSeconds = 180;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int CountObjects(const SceneObject& o) {
  int n = 1;
  for (const Transform* c : o.transform().children()) n += CountObjects(c->gameObject());
  return n;
}
int LiveObjects() {
  int n = 0;
  for (const SceneObject* r : World::Get().roots()) n += CountObjects(*r);
  return n;
}

struct Window {
  long frames = 0;
  double seconds = 0;  // the world frames' thread CPU time
  int objects = 0;     // alive when the window closed
};

void BM_StackingSoak(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::GameSession session({.playTower = 1});
    AutoplayBot bot({.games = games, .playTower = 1, .seed = 1});
    std::vector<Window> windows;
    double windowEnd = -1;
    for (;;) {
      CALLGRIND_TOGGLE_COLLECT;  // the bot's turn is not the game's frame
      bot.BeforeFrame(bench::GameSession::kFrameTime);
      CALLGRIND_TOGGLE_COLLECT;
      if (bot.failed() || bot.done()) break;
      const bool playing =
          Z_GameManager::Instance() && Z_GameManager::Instance()->_gameState == GameState::Playing;
      if (windowEnd < 0 && playing) {
        windowEnd = World::Get().time() + kWindowSeconds;
        windows.emplace_back();
        CALLGRIND_ZERO_STATS;
      }
      const double start = ThreadSeconds();
      session.Frame();
      if (windows.empty()) continue;
      windows.back().frames += 1;
      windows.back().seconds += ThreadSeconds() - start;
      if (World::Get().time() >= windowEnd) {
        windows.back().objects = LiveObjects();
        char name[32];
        std::snprintf(name, sizeof name, "window-%zu", windows.size());
        CALLGRIND_DUMP_STATS_AT(name);
        std::printf("soak window %zu: %ld frames, %.2f us per frame, %d objects\n", windows.size(),
                    windows.back().frames, windows.back().seconds / windows.back().frames * 1e6,
                    windows.back().objects);
        windows.emplace_back();
        windowEnd += kWindowSeconds;
      }
    }
    if (bot.failed()) {
      state.SkipWithError(bot.failure().c_str());
      return;
    }
    windows.pop_back();  // the unfinished one
    if (windows.size() < 2) {
      state.SkipWithError("the soak is shorter than two windows");
      return;
    }
    const Window& first = windows.front();
    const Window& last = windows.back();
    const double firstUs = first.seconds / first.frames * 1e6;
    const double lastUs = last.seconds / last.frames * 1e6;
    state.counters["windows"] = static_cast<double>(windows.size());
    state.counters["first_us_per_frame"] = firstUs;
    state.counters["last_us_per_frame"] = lastUs;
    state.counters["change_percent"] = (lastUs / firstUs - 1) * 100;
    state.counters["first_objects"] = first.objects;
    state.counters["last_objects"] = last.objects;
  }
}
BENCHMARK(BM_StackingSoak)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv);
}
