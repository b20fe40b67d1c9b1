#include "engine/desktop/DesktopHost.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;
#endif

#include "engine/core/AppState.h"
#include "engine/core/StartupTrace.h"
#include "engine/desktop/AppIcon.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/CanvasResolution.h"
#endif
#include "platform/App.h"
#include "platform/Input.h"

namespace ostrel::desktop {

namespace {
SceneDrawer g_drawer = nullptr;

#ifndef __EMSCRIPTEN__
void OpenWithSystemBrowser(const std::string& url) {
  // Only web addresses, handed over as one argument with no shell in between.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    Log::Warn("not opening a non-web address: " + url);
    return;
  }
  pid_t pid = 0;
  std::string arg = url;
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warn("xdg-open could not be started for " + url);
    return;
  }
  // Reap it in the background so no zombie is left.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
#endif

// Asked once: haptic devices of a desktop are game pads with rumble, rarely plugged in and out
// during a game. A phone's vibration motor counts as one too.
bool HasHapticDevice() {
  static const bool has = [] {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    const bool any = SDL_NumHaptics() > 0;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return any;
  }();
  return has;
}
}  // namespace

void SetSceneDrawer(SceneDrawer drawer) {
  g_drawer = drawer;
}

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() {
  Close();
}

bool DesktopHost::Open(const WindowOptions& options) {
  if (!Prepare(options)) return false;
  TakeOver(options);
  return true;
}

bool DesktopHost::Prepare(const WindowOptions& options) {
  if (!window_.Create(options)) return false;
  render::Multisampling smoothing = options.multisampling;
#ifdef __EMSCRIPTEN__
  // A software rasterizer in the browser: the page draws the whole canvas at fewer pixels, which
  // the browser scales up; the scene needs no smaller target of its own on top of that.
  if (smoothing == render::Multisampling::Auto && render::SoftwareRasterizer() &&
      web::LowerCanvasResolution())
    smoothing = render::Multisampling::Off;
#endif
  StartupMark("window-created");
  if (!renderer_.Init(smoothing)) {
    window_.Destroy();
    return false;
  }
  StartupMark("renderer-init");
  Log::Info("window: " + window_.contextDescription());
  window_.SetTitle(options.title);
  return true;
}

void DesktopHost::TakeOver(const WindowOptions& options) {
  window_.MakeContextCurrent();
  // Here, not in Prepare: the icon's picture takes a resource id, which stays in the order the
  // main thread hands them out.
  // 64 pixels: sharp in task bars and window switchers without a large upload.
  window_.SetIcon(*PaintAppIcon(64));
  InputFeed::SetScreenSize(window_.drawableSize());
#ifndef __EMSCRIPTEN__
  // In the browser the page opens links (in a new tab).
  if (!options.hidden) AppState::Get().openUrl = OpenWithSystemBrowser;
#endif
  // A hidden window plays a headless run, where no device is there to ask.
  if (!options.hidden) AppState::Get().canVibrate = HasHapticDevice;
}

void DesktopHost::Close() {
  renderer_.Shutdown();
  window_.Destroy();
  AppState::Get().openUrl = nullptr;
  AppState::Get().canVibrate = nullptr;
}

void DesktopHost::PumpInput() {
  window_.PollEvents([](const InputEvent& e) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        if (e.button == 0) InputFeed::PointerDown(e.position);
        break;
      case InputEvent::Type::PointerUp:
        if (e.button == 0) InputFeed::PointerUp(e.position);
        break;
      case InputEvent::Type::PointerMove:
        InputFeed::PointerMove(e.position);
        break;
      case InputEvent::Type::KeyDown:
        if (!e.repeat) InputFeed::KeyDown(e.key);
        break;
      case InputEvent::Type::KeyUp:
        InputFeed::KeyUp(e.key);
        break;
    }
  });
  InputFeed::SetScreenSize(window_.drawableSize());
}

void DesktopHost::Draw() {
  glm::ivec2 size = window_.drawableSize();
  renderer_.BeginFrame(size);
  if (g_drawer) {
    g_drawer(renderer_, size);
  } else {
    render::CameraView sky;
    renderer_.RenderCamera(sky, {});
  }
}

bool DesktopHost::SaveScreenshot(const std::string& path) {
  return renderer_.SaveScreenshot(path);
}

}  // namespace ostrel::desktop
