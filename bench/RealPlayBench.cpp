// Heap allocations in real play: the 60-tower autoplay, as `--autoplay --towers 60` plays it,
// counted from the second tower on (the first one loads every scene, sound and picture once).
// A frame is the world's frame; the bot's turn before it is counted apart, and every other
// thread (audio, HTTP, the desktop libraries' workers) per thread over the same frames.
// Goal: no allocation in any frame. OSTREL_BENCH_TRACE_ALLOCATIONS=1 prints each one's stack.
#include <benchmark/benchmark.h>

#include <map>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "app/AutoplayBot.h"

namespace {
using namespace ostrel;

void BM_AutoplayAllocations(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::GameSession session({});
    AutoplayBot bot({.towers = towers, .seed = 1});
    long frames = 0, worldAllocations = 0, botAllocations = 0, framesAllocating = 0, worst = 0;
    std::vector<bench::ThreadCount> threadsBefore;
    bool counting = false;
    for (;;) {
      if (!counting && bot.towersPlaced() >= 1) {
        counting = true;
        threadsBefore = bench::AllocationsByThread();
        bench::TraceAllocations(true);
      }
      const long beforeBot = bench::Allocations();
      bot.BeforeFrame(bench::GameSession::kFrameTime);
      if (bot.failed() || bot.done()) break;
      const long beforeFrame = bench::Allocations();
      session.Frame();
      const long made = bench::Allocations() - beforeFrame;
      if (!counting) continue;
      ++frames;
      botAllocations += beforeFrame - beforeBot;
      worldAllocations += made;
      framesAllocating += made > 0;
      worst = std::max(worst, made);
    }
    bench::TraceAllocations(false);
    if (bot.failed()) {
      state.SkipWithError(bot.failure().c_str());
      return;
    }
    const double n = static_cast<double>(std::max(frames, 1L));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(worldAllocations) / n;
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["most_in_a_frame"] = static_cast<double>(worst);
    state.counters["bot_allocs_per_frame"] = static_cast<double>(botAllocations) / n;
    // Other threads: every allocation they made while these frames ran, by thread name.
    std::map<long, long> before;
    for (const bench::ThreadCount& t : threadsBefore) before[t.tid] = t.count;
    const long mainTid = static_cast<long>(getpid());
    for (const bench::ThreadCount& t : bench::AllocationsByThread()) {
      if (t.tid == mainTid) continue;
      const double made = static_cast<double>(t.count - before[t.tid]);
      state.counters["thread " + t.name + " allocs_per_frame"] += made / n;
    }
  }
}
BENCHMARK(BM_AutoplayAllocations)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv);
}
