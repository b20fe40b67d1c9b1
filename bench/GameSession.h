#pragma once
// The whole game in the benchmark process, started the way the program starts it (services in
// the same order, the real scenes from the splash on) in a fresh data folder, stepped at the
// headless frame time; optionally with a window for drawing. One session per process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/GameStart.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "sdk/DesktopLibraries.h"

namespace bench {

struct SessionOptions {
  int playTower = 0;  // straight into a stacking game of this tower type, as `--play-tower`
  // Runs once the data folder exists, before anything reads it (to lay down a saved city).
  std::function<void(const std::string& dataDir)> prepareData;
};

class GameSession {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit GameSession(const SessionOptions& options) {
    using namespace ostrel;
    std::string dir = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (char* made = mkdtemp(dir.data())) dir = made;
    engine_.Start(
        {.dataDir = dir, .seed = 1},
        {.prepareData = options.prepareData,
         .installLibraries = [] { sdk::InstallDesktopLibraries({}); },
         .registerGame =
             [&] { RegisterGame({.playTower = options.playTower, .skipLoadingAnimation = true}); }});
  }

  ~GameSession() {
    ostrel::World::Get().Quit();
    engine_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
  }

  void Frame() { ostrel::World::Get().Frame(kFrameTime); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Steps frames until `done` holds; false after `maxFrames` without it.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // A window of the given size for drawing (needs a display); false without one.
  bool OpenWindow(int width, int height) {
    setenv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str(), 0);
    ostrel::desktop::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.resizable = false;
    return engine_.OpenWindow(options);
  }
  ostrel::desktop::DesktopHost* host() { return engine_.host(); }

  const std::string& dataDir() const { return engine_.dataDir(); }

 private:
  ostrel::Engine engine_;
};

// CPU time in ms of the process or of the calling thread: less swayed by the machine's other work
// than the wall clock.
inline double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Frames of the session drawn into its window, measured as one benchmark: warmed up until the
// textures and meshes have reached the GPU and the standing scenery has settled into its static
// batch, then each frame split into handing it to GL (on a software renderer that includes the
// vertex work and binning of every triangle) and presenting it (rasterising and the swap).
// cpu_ms is the CPU time of every thread per frame (the display server's is not in it), main_cpu_ms
// the main thread's: the game, the GL calls and, on a software renderer, the vertex work.
// Allocations are split three ways: allocs_per_frame is the game's frame alone (what must be 0),
// draw_allocs_per_frame the main thread's while drawing and presenting (the renderer and the GL
// driver's calls), driver_thread_allocs_per_frame every other thread's (the driver's workers).
// BENCH_SCREENSHOT_DIR=/some/dir keeps the last frame there as SHOT-WIDTH.png.
inline void MeasureDrawnFrames(benchmark::State& state, GameSession& session, const std::string& shot) {
  using ostrel::Time;
  ostrel::desktop::DesktopHost& host = *session.host();
  for (int i = 0; i < 60; ++i) {
    session.Frame();
    host.Draw();
    host.Present();
  }
  long game = 0, draw = 0;
  const long othersBefore = OtherThreadsAllocations();
  TraceAllocations(true);
  double submit = 0, present = 0;
  const double cpuBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  const double mainBefore = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    const long before = Allocations();
    session.Frame();
    const long framed = Allocations();
    const double start = Time::realtimeSinceStartup();
    host.Draw();
    const double drawn = Time::realtimeSinceStartup();
    host.Present();
    submit += drawn - start;
    present += Time::realtimeSinceStartup() - drawn;
    game += framed - before;
    draw += Allocations() - framed;
  }
  const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
  const double mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
  TraceAllocations(false);
  const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["allocs_per_frame"] = static_cast<double>(game) / frames;
  state.counters["draw_allocs_per_frame"] = static_cast<double>(draw) / frames;
  state.counters["driver_thread_allocs_per_frame"] =
      static_cast<double>(OtherThreadsAllocations() - othersBefore) / frames;
  state.counters["cpu_ms"] = cpu / frames;
  state.counters["main_cpu_ms"] = mainCpu / frames;
  state.counters["submit_ms"] = submit * 1000 / frames;
  state.counters["present_ms"] = present * 1000 / frames;
  state.counters["draw_calls"] = host.renderer().stats().drawCalls;
  state.counters["triangles"] = host.renderer().stats().triangles;
  if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR")) {
    host.Draw();
    host.renderer().SaveScreenshot(std::string(dir) + "/" + shot + "-" +
                                   std::to_string(host.renderer().targetSize().x) + ".png");
  }
}

// The process's session, made on first use by `make`. EndSession closes it before static
// destruction begins (the world outlives it otherwise); the programs' main calls it.
inline std::unique_ptr<GameSession>& SessionSlot() {
  static std::unique_ptr<GameSession> session;
  return session;
}
inline void EndSession() {
  SessionSlot().reset();
}

// Runs the benchmarks, then ends the session.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndSession();
  return 0;
}

}  // namespace bench
