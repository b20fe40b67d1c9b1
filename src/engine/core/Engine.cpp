#include "engine/core/Engine.h"

#include <cassert>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/core/AppState.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/DriverPreload.h"
#include "engine/java/Runtime.h"
#include "engine/net/HttpDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/DataFolderLock.h"
#include "engine/ui/SaveNotice.h"
#include "engine/ui/UiSystem.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"

namespace ostrel {

namespace {
bool g_engineRunning = false;
}  // namespace

struct Engine::Lock {
  DataFolderLock lock;
};

// The window, its GL context and the renderer's programs are most of a desktop start-up, nearly
// all of it in the GL driver. They are made on a second thread while the main thread reads the
// settings, starts the audio and the libraries and loads the first scene; the main thread takes
// the context over before anything is drawn. The browser has one thread and opens it in place.
struct Engine::WindowOpening {
  desktop::DesktopHost* host = nullptr;
  bool prepared = false;
#ifndef __EMSCRIPTEN__
  std::thread thread;
  desktop::DriverPreload driver;
#endif

  // The video subsystem starts here, on the calling thread: SDL's start-up of a subsystem is not
  // safe beside another's (the audio's, next on the main thread).
  void Begin(desktop::DesktopHost& h, const desktop::WindowOptions& options) {
    host = &h;
#ifndef __EMSCRIPTEN__
    driver.Start();
#endif
    if (!h.window().InitVideo(options)) {
      host = nullptr;
      return;
    }
#ifdef __EMSCRIPTEN__
    prepared = h.Prepare(options);
#else
    thread = std::thread([this, &options] {
      prepared = host->Prepare(options);
      if (prepared) host->window().ReleaseContext();
      desktop::Window::ForgetThisThread();
    });
#endif
  }
  // True when the window is ready for the calling thread to draw into.
  bool Finish(const desktop::WindowOptions& options) {
#ifndef __EMSCRIPTEN__
    if (thread.joinable()) thread.join();
    driver.Finish();
#endif
    if (!host || !prepared) return false;
    host->TakeOver(options);
    return true;
  }
  ~WindowOpening() {
#ifndef __EMSCRIPTEN__
    if (thread.joinable()) thread.join();
#endif
  }
};

void RegisterEngineSystems() {
  // The libraries' answers to the last frame land before input is read; clicks before the
  // notices and the network.
  EngineSystem* const order[] = {&java::Runtime::FrameSystem(), &UiInput::Get(), &SaveNotice::Get(),
                                 &HttpDriver::Get(), &PhysicsWorld::Get()};
  World& world = World::Get();
  for (EngineSystem* system : order) {
    world.RemoveSystem(system);
    world.AddSystem(system);
  }
}

Engine::Engine() = default;

Engine::~Engine() {
  Stop();
}

Engine::Result Engine::Start(const EngineOptions& options, const EngineSteps& steps) {
  assert(!g_engineRunning && "one engine at a time");
  AppState::Get().headless = options.headless;

  dataDir_ = options.dataDir;
  if (!Files::MakeDirs(dataDir_)) return Result::NoDataFolder;
  if (options.lockDataFolder) {
    lock_ = std::make_unique<Lock>();
    if (lock_->lock.Take(dataDir_) == DataFolderLock::Result::InUse) {
      lock_.reset();
      return Result::DataFolderInUse;
    }
  }
  g_engineRunning = started_ = true;
  Files::SetDataDir(dataDir_);
  if (steps.prepareData) steps.prepareData(dataDir_);
  WindowOpening opening;
  if (options.window) {
    host_ = std::make_unique<desktop::DesktopHost>();
    opening.Begin(*host_, *options.window);
  }

  StartupMark("data-folder");
  Settings::Open(Files::DataPath("settings.db"));
  settings_ = true;
  StartupMark("settings");
  if (options.seed) Random::Seed(*options.seed);
  RegisterEngineSystems();
  Audio::Init(!options.headless);
  StartupMark("audio");
  if (steps.beforeRuntime && !steps.beforeRuntime()) {
    if (options.window) opening.Finish(*options.window);
    Stop();
    return Result::StepFailed;
  }

  if (options.javaRuntime) {
    java::Runtime::Start();
    runtime_ = true;
    if (steps.installLibraries) steps.installLibraries();
  }
  StartupMark("runtime");
  if (steps.registerGame) steps.registerGame();
  if (Scenes::Count() > 0) {
    Scenes::Load(0);
    World::Get().FlushSceneSwitch();
  }
  StartupMark("scene");

  if (options.window && !opening.Finish(*options.window)) {
    host_.reset();
    if (options.windowRequired) {
      Stop();
      return Result::NoWindow;
    }
  }
  if (host_ && steps.windowOpened) steps.windowOpened(*host_);
  StartupMark("window");
  return Result::Started;
}

bool Engine::OpenWindow(const desktop::WindowOptions& options) {
  host_ = std::make_unique<desktop::DesktopHost>();
  if (host_->Open(options)) return true;
  host_.reset();
  return false;
}

void Engine::Stop() {
  if (!started_) return;
  World::Reset();
  if (runtime_) java::Runtime::Shutdown();
  runtime_ = false;
  host_.reset();
  Audio::Shutdown();
  if (settings_) Settings::Close();
  settings_ = false;
  lock_.reset();
  g_engineRunning = started_ = false;
}

}  // namespace ostrel
