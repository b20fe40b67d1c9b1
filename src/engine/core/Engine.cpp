#include "engine/core/Engine.h"

#include <cassert>

#include "engine/core/AppState.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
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

  StartupMark("data-folder");
  Settings::Open(Files::DataPath("settings.db"));
  settings_ = true;
  StartupMark("settings");
  if (options.seed) Random::Seed(*options.seed);
  RegisterEngineSystems();
  Audio::Init(!options.headless);
  StartupMark("audio");
  if (steps.beforeRuntime && !steps.beforeRuntime()) {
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

  if (options.window && !OpenWindow(*options.window) && options.windowRequired) {
    Stop();
    return Result::NoWindow;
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
