#include "app/Program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/AutoplayBot.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/DropAction.h"
#include "app/EndOfRun.h"
#include "app/SessionRecorder.h"
#include "app/PickingHooks.h"
#include "app/PromoDemo.h"
#include "app/SessionLog.h"
#include "app/UiScriptHooks.h"
#include "app/ScriptRunner.h"
#include "content/GameScenes.h"
#include "flow/JORVLoadScene.h"
#include "flow/PlayTower.h"
#include "engine/core/AppState.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "engine/java/Runtime.h"
#include "engine/store/DataFolderLock.h"
#include "sdk/DesktopLibraries.h"
#include "sdk/ads/WindowAdPresenter.h"
#include "sdk/promotion/WindowGameCenterPresenter.h"

namespace ostrel {

namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// The window's last size and place, per data folder: the desktop's own state, kept out of the
// stored settings so that erasing the game's data does not move the window.
constexpr const char* kWindowPlacementFile = "window-placement.txt";

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ostrel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ostrel";
  return "ostrel-data";
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (w && *w) || (driver && *driver);
}

bool WriteDump(const std::string& file) {
  if (file.empty()) return true;
  if (Files::WriteAtomic(file, World::Get().Dump().Dump(2))) return true;
  Log::Error("cannot write the dump to " + file);
  return false;
}
}  // namespace

int RunProgram(int argc, char** argv) {
  ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ostrel: %s\n%s", parsed.error.c_str(), UsageText());
    return 2;
  }
  const Options& opt = parsed.options;
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (opt.version) {
    std::puts(VersionLine().c_str());
    return 0;
  }
  Log::SetTerminalVerbose(opt.verbose);
  if (!opt.headless && !HasDisplay()) {
    std::fprintf(stderr,
                 "ostrel: no display found; run with --headless (with --frames, --seconds, --script or "
                 "--autoplay), or under xvfb-run\n");
    return 1;
  }

  std::optional<sdk::AdMode> adMode = sdk::AdMode::Parse(opt.adsMode);
  if (!adMode) {
    std::fprintf(stderr, "ostrel: --ads: unknown mode: %s\n%s", opt.adsMode.c_str(), UsageText());
    return 2;
  }

  InstallDropAction();  // before parsing: scripts may use `drop`
  std::unique_ptr<ScriptRunner> script;
  if (!opt.scriptFile.empty()) {
    auto text = Files::ReadText(opt.scriptFile);
    if (!text) {
      std::fprintf(stderr, "ostrel: cannot read script %s\n", opt.scriptFile.c_str());
      return 2;
    }
    ScriptParse sp = ParseScript(*text);
    if (!sp.error.empty()) {
      std::fprintf(stderr, "ostrel: %s: %s\n", opt.scriptFile.c_str(), sp.error.c_str());
      return 2;
    }
    script = std::make_unique<ScriptRunner>(std::move(sp.actions));
  }

  // Services, in a fixed order: files, settings, random, app state, scenes.
  // One copy per data folder: a second one would overwrite the first one's saves with its own.
  const std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  if (!Files::MakeDirs(dataDir)) {
    std::fprintf(stderr, "ostrel: cannot create the data folder %s\n", dataDir.c_str());
    return 1;
  }
  DataFolderLock dataLock;
  if (dataLock.Take(dataDir) == DataFolderLock::Result::InUse) {
    std::fprintf(stderr, "ostrel: the data folder %s is in use by another running copy of the game\n",
                 dataDir.c_str());
    return 1;
  }
  Files::SetDataDir(dataDir);
  StartSessionLog(Files::DataDir());
  Settings::Open(Files::DataPath("settings.db"));
  const unsigned long long seed = opt.seed.value_or(static_cast<unsigned long long>(std::random_device{}()));
  Random::Seed(seed);
  // The demo's loopback services must be up before the Java runtime reads the promotion host.
  PromoDemo promoDemo;
  if (opt.promoDemo && !promoDemo.Start()) {
    std::fprintf(stderr, "ostrel: --promo-demo: the loopback services could not start\n");
    return 1;
  }
  java::Runtime::Start();
  sdk::InstallDesktopLibraries({.ads = {.mode = *adMode}});
  AppState::Get().headless = true;
  RegisterGameScenes();
  InstallPickingHooks();
  InstallUiScriptHooks();

  JORVLoadScene::skipAnimation = opt.skipLoadingAnimation;
  if (opt.playTower > 0) StartPlayTower(opt.playTower);

  World& world = World::Get();
  Scenes::Load(0);
  world.FlushSceneSwitch();

  // A window when playing; a hidden one when a headless run wants a picture of its last frame.
  std::unique_ptr<desktop::DesktopHost> host;
  if (!opt.headless || !opt.screenshotFile.empty()) {
    host = std::make_unique<desktop::DesktopHost>();
    desktop::WindowOptions wo;
    wo.hidden = opt.headless;
    wo.title = App::ProductName() + " " + App::Version();
    wo.fitScreen = !opt.headless;
    if (auto saved = Files::ReadText(Files::DataPath(kWindowPlacementFile)))
      wo.placement = desktop::ParsePlacement(*saved);
    wo.multisampling = opt.multisampling == "on"    ? render::Multisampling::On
                       : opt.multisampling == "off" ? render::Multisampling::Off
                                                    : render::Multisampling::Auto;
    if (!host->Open(wo)) {
      if (!opt.headless) {
        std::fprintf(stderr, "ostrel: cannot open a window; run with --headless, or under xvfb-run\n");
        return 1;
      }
      Log::Warn("no picture for --screenshot: no GL context could be made");
      host.reset();
    }
  }
  AppState::Get().headless = opt.headless;
  if (host && !opt.headless) {
    sdk::InstallWindowAdPresenter();
    sdk::InstallWindowGameCenterPresenter();
  }

  SessionRecorder recorder;
  if (!opt.recordFile.empty() &&
      !recorder.Start(opt.recordFile, SessionRecorder::ReplayHeader(opt, seed)))
    return 2;
  std::unique_ptr<AutoplayBot> bot;
  if (opt.autoplay)
    bot = std::make_unique<AutoplayBot>(AutoplaySettings{
        .skill = opt.botSkill, .games = opt.games, .towers = opt.towers, .playTower = opt.playTower, .seed = seed});

  int exitCode = 0;
  bool bounded = opt.frames >= 0 || opt.seconds >= 0 || script || opt.autoplay;
  if (opt.headless && !bounded) {
    Log::Warn("headless run without --frames, --seconds, --script or --autoplay: stopping after 600 frames");
  }
  long maxFrames = opt.headless && !bounded ? 600 : opt.frames;
  double last = Time::realtimeSinceStartup();
  while (true) {
    if (maxFrames >= 0 && world.frameCount() >= maxFrames) break;
    if (opt.seconds >= 0 && world.time() + 1e-6 >= opt.seconds) break;
    if (App::QuitRequested()) break;
    float dt = kHeadlessFrameTime;
    if (!opt.headless) {
      host->PumpInput();
      if (host->quitRequested()) break;
      double now = Time::realtimeSinceStartup();
      dt = static_cast<float>(std::min(now - last, 1.0 / 3.0));
      last = now;
    }
    if (script) {
      script->BeforeFrame(dt);
      if (script->failed()) {
        std::fprintf(stderr, "ostrel: %s\n", script->failure().c_str());
        exitCode = 1;
        break;
      }
      if (script->finished() && maxFrames < 0 && opt.seconds < 0 && !bot) break;
      dt = script->FrameTime(dt);
    }
    if (bot) {
      bot->BeforeFrame(dt);
      if (bot->failed()) {
        std::fprintf(stderr, "ostrel: %s\n", bot->failure().c_str());
        exitCode = 1;
        break;
      }
      if (bot->done()) break;
    }
    world.Frame(dt);
    recorder.AfterFrame(dt);
    if (host && !opt.headless) {
      host->Draw();
      host->Present();
    }
  }
  if (bot) bot->PrintSummary(stdout);
  if (!recorder.Finish()) exitCode = exitCode ? exitCode : 1;
  world.Quit();
  if (host && !opt.screenshotFile.empty()) {
    host->Draw();
    if (!host->SaveScreenshot(opt.screenshotFile)) exitCode = exitCode ? exitCode : 1;
  }
  if (!WriteDump(opt.dumpFile)) exitCode = 1;
  if (App::QuitRequested() && exitCode == 0) exitCode = App::ExitCode();
  EndRun();
  if (host && !opt.headless)
    if (auto placement = host->window().placement())
      Files::WriteAtomic(Files::DataPath(kWindowPlacementFile), desktop::FormatPlacement(*placement));
  host.reset();
  Settings::Close();
  Log::CloseFile();
  return exitCode;
}

}  // namespace ostrel
