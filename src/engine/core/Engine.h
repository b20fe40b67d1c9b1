#pragma once
// Engine-internal: the one start-up and shutdown of the engine's services, shared by the
// program, the benchmarks and the test fixtures. Start creates them in this order:
//
//   1. headless or not, decided once, before anything below reads it
//   2. the data folder: made, locked (when asked), set      -> steps.prepareData
//   3. the stored settings
//   4. the random stream's seed
//   5. the frame loop's systems: Java frame step, UI input, save notice, HTTP, physics
//   6. the audio backend (a device only when not headless)  -> steps.beforeRuntime
//   7. the Java runtime                                      -> steps.installLibraries
//   8. the game's registration                               -> steps.registerGame
//   9. the first scene (build index 0), when any is registered
//  10. the window, when asked                                -> steps.windowOpened
//      (made on a second thread from step 3 on, taken over by the main thread here)
//
// Stop undoes it in reverse: every object of the world goes while the libraries still answer
// (so destroy handlers can call into them), then the Java runtime, the window, the audio device,
// the settings and the folder lock. The engine knows no game: what the game adds comes in as steps.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/desktop/Window.h"

namespace ostrel {

namespace desktop {
class DesktopHost;
}

struct EngineOptions {
  std::string dataDir;                     // made when missing
  bool lockDataFolder = false;             // one running copy per folder (the program)
  std::optional<unsigned long long> seed;  // unset leaves the random stream as it is
  bool headless = true;                    // no audio device; frame time is the caller's fixed value
  bool javaRuntime = true;
  // A window (hidden when headless). `windowRequired`: failing to open it fails the start;
  // otherwise the engine goes on without one.
  std::optional<desktop::WindowOptions> window;
  bool windowRequired = false;
};

// The caller's parts of the start-up, each run at its fixed point; any may be empty.
struct EngineSteps {
  std::function<void(const std::string& dataDir)> prepareData;  // folder set, nothing read yet
  std::function<bool()> beforeRuntime;     // services the libraries read when they start; false stops
  std::function<void()> installLibraries;  // the runtime's library classes
  std::function<void()> registerGame;      // scenes and hooks
  std::function<void(desktop::DesktopHost&)> windowOpened;  // what needs the window
};

// The frame loop's systems in their fixed order (step 5). Fixtures that start no engine call it
// so their worlds run the same frame order.
void RegisterEngineSystems();

class Engine {
 public:
  enum class Result { Started, NoDataFolder, DataFolderInUse, StepFailed, NoWindow };

  Engine();
  ~Engine();  // Stop
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Main thread; one engine at a time. On failure what was started is stopped again.
  Result Start(const EngineOptions& options, const EngineSteps& steps = {});
  // Safe to call twice, and after a failed Start.
  void Stop();
  bool started() const { return started_; }

  // Opens a window after the start (a benchmark that chooses its size); false without one.
  bool OpenWindow(const desktop::WindowOptions& options);
  // Null without a window.
  desktop::DesktopHost* host() { return host_.get(); }
  const std::string& dataDir() const { return dataDir_; }

 private:
  struct Lock;
  struct WindowOpening;
  std::unique_ptr<Lock> lock_;
  std::unique_ptr<desktop::DesktopHost> host_;
  std::string dataDir_;
  bool started_ = false;
  bool runtime_ = false;
  bool settings_ = false;
};

}  // namespace ostrel
