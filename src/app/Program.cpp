#include "app/Program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/AutoplayBot.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/DropAction.h"
#include "app/FrameLoop.h"
#include "app/GameStart.h"
#include "app/PromoDemo.h"
#include "app/ScriptRunner.h"
#include "app/SessionLog.h"
#include "app/SessionRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "sdk/DesktopLibraries.h"
#include "sdk/ads/WindowAdPresenter.h"
#include "sdk/promotion/WindowGameCenterPresenter.h"

namespace ostrel {

namespace {
// The window's last size and place, per data folder: the desktop's own state, kept out of the
// stored settings so that erasing the game's data does not move the window.
constexpr const char* kWindowPlacementFile = "window-placement.txt";

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ostrel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/ostrel";
  return "ostrel-data";
}

#ifdef __EMSCRIPTEN__
constexpr bool kDisplayAlways = true;  // the page's canvas
#else
constexpr bool kDisplayAlways = false;
#endif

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

// The script named by --script, parsed before anything starts; 0 or the exit code.
int LoadScript(const Options& opt, std::unique_ptr<ScriptRunner>& script) {
  if (opt.scriptFile.empty()) return 0;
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
  return 0;
}

// A window when playing; a hidden one when a headless run wants a picture of its last frame.
std::optional<desktop::WindowOptions> WindowFor(const Options& opt, const std::string& dataDir) {
  if (opt.headless && opt.screenshotFile.empty()) return std::nullopt;
  desktop::WindowOptions wo;
  wo.hidden = opt.headless;
  wo.title = App::ProductName() + " " + App::Version();
  wo.fitScreen = !opt.headless;
  if (auto saved = Files::ReadText(dataDir + "/" + kWindowPlacementFile))
    wo.placement = desktop::ParsePlacement(*saved);
  wo.multisampling = opt.multisampling == "on"    ? render::Multisampling::On
                     : opt.multisampling == "off" ? render::Multisampling::Off
                                                  : render::Multisampling::Auto;
  return wo;
}

// Everything one run of the program holds from start-up to its last frame.
struct Run {
  Options opt;
  std::unique_ptr<ScriptRunner> script;
  PromoDemo promoDemo;
  Engine engine;
  SessionRecorder recorder;
  std::unique_ptr<AutoplayBot> bot;
  std::optional<FrameLoop> loop;
};

// The engine's start-up with the program's steps; 0 or the exit code.
int StartEngine(Engine& engine, const Options& opt, unsigned long long seed, sdk::AdMode adMode,
                PromoDemo& promoDemo) {
  const std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  EngineOptions eo{.dataDir = dataDir,
                   .lockDataFolder = true,  // a second copy would overwrite the first one's saves
                   .seed = seed,
                   .headless = opt.headless,
                   .window = WindowFor(opt, dataDir),
                   .windowRequired = !opt.headless};
  EngineSteps steps;
  steps.prepareData = [](const std::string& dir) { StartSessionLog(dir); };
  // The demo's loopback services must be up before the Java runtime reads the promotion host.
  steps.beforeRuntime = [&] {
    if (!opt.promoDemo || promoDemo.Start()) return true;
    std::fprintf(stderr, "ostrel: --promo-demo: the loopback services could not start\n");
    return false;
  };
  steps.installLibraries = [&] { sdk::InstallDesktopLibraries({.ads = {.mode = adMode}}); };
  steps.registerGame = [&] {
    RegisterGame({.playTower = opt.playTower, .skipLoadingAnimation = opt.skipLoadingAnimation});
  };
  steps.windowOpened = [&](desktop::DesktopHost&) {
    if (opt.headless) return;
    sdk::InstallWindowAdPresenter();
    sdk::InstallWindowGameCenterPresenter();
  };
  switch (engine.Start(eo, steps)) {
    case Engine::Result::Started:
      break;
    case Engine::Result::NoDataFolder:
      std::fprintf(stderr, "ostrel: cannot create the data folder %s\n", dataDir.c_str());
      return 1;
    case Engine::Result::DataFolderInUse:
      std::fprintf(stderr, "ostrel: the data folder %s is in use by another running copy of the game\n",
                   dataDir.c_str());
      return 1;
    case Engine::Result::StepFailed:
      return 1;
    case Engine::Result::NoWindow:
      std::fprintf(stderr, "ostrel: cannot open a window; run with --headless, or under xvfb-run\n");
      return 1;
  }
  if (eo.window && !engine.host()) Log::Warn("no picture for --screenshot: no GL context could be made");
  return 0;
}

// After the last frame: the bot's summary, the recording, the app-quit handlers, the picture, the
// dump, the window's place, then the engine's shutdown. Returns the exit code.
int FinishRun(Run& run) {
  Engine& engine = run.engine;
  const Options& opt = run.opt;
  const FrameLoop& loop = *run.loop;
  AutoplayBot* bot = run.bot.get();
  SessionRecorder& recorder = run.recorder;
  int exitCode = 0;
  if (!loop.failure().empty()) {
    std::fprintf(stderr, "ostrel: %s\n", loop.failure().c_str());
    exitCode = 1;
  }
  if (bot) bot->PrintSummary(stdout);
  if (!recorder.Finish()) exitCode = exitCode ? exitCode : 1;
  World::Get().Quit();
  desktop::DesktopHost* host = engine.host();
  if (host && !opt.screenshotFile.empty()) {
    host->Draw();
    if (!host->SaveScreenshot(opt.screenshotFile)) exitCode = exitCode ? exitCode : 1;
  }
  if (!WriteDump(opt.dumpFile)) exitCode = 1;
  if (App::QuitRequested() && exitCode == 0) exitCode = App::ExitCode();
  if (host && !opt.headless)
    if (auto placement = host->window().placement())
      Files::WriteAtomic(Files::DataPath(kWindowPlacementFile), desktop::FormatPlacement(*placement));
  engine.Stop();
  Log::CloseFile();
  return exitCode;
}

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* arg) {
  auto* run = static_cast<Run*>(arg);
  if (run->loop->Step()) return;
  emscripten_cancel_main_loop();
  const int code = FinishRun(*run);
  delete run;
  // The page learns that the run is over, and how it went.
  EM_ASM(
      {
        Module["ostrelExitCode"] = $0;
        if (Module["onOstrelExit"]) Module["onOstrelExit"]($0);
      },
      code);
}
#endif
}  // namespace

int RunProgram(int argc, char** argv) {
  StartupMark("main");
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
  if (!opt.headless && !HasDisplay() && !kDisplayAlways) {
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
  if (int code = LoadScript(opt, script)) return code;

  const unsigned long long seed = opt.seed.value_or(static_cast<unsigned long long>(std::random_device{}()));
  // On the heap: in the browser the run outlives this function, which returns to the page.
  auto run = std::make_unique<Run>();
  run->opt = opt;
  run->script = std::move(script);
  if (int code = StartEngine(run->engine, opt, seed, *adMode, run->promoDemo)) return code;

  if (!opt.recordFile.empty() &&
      !run->recorder.Start(opt.recordFile, SessionRecorder::ReplayHeader(opt, seed)))
    return 2;
  if (opt.autoplay)
    run->bot = std::make_unique<AutoplayBot>(AutoplaySettings{.skill = opt.botSkill,
                                                              .games = opt.games,
                                                              .towers = opt.towers,
                                                              .playTower = opt.playTower,
                                                              .seed = seed});

  bool bounded = opt.frames >= 0 || opt.seconds >= 0 || run->script || opt.autoplay;
  if (opt.headless && !bounded) {
    Log::Warn("headless run without --frames, --seconds, --script or --autoplay: stopping after 600 frames");
  }
  run->loop.emplace(FrameLoopParts{.window = opt.headless ? nullptr : run->engine.host(),
                                   .script = run->script.get(),
                                   .bot = run->bot.get(),
                                   .recorder = &run->recorder,
                                   .maxFrames = opt.headless && !bounded ? 600 : opt.frames,
                                   .seconds = opt.seconds});
#ifdef __EMSCRIPTEN__
  // One frame per animation frame of the page; the run ends inside the last one.
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, false);
  return 0;
#else
  while (run->loop->Step()) {
  }
  return FinishRun(*run);
#endif
}

}  // namespace ostrel
