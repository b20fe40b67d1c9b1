#include "engine/desktop/DesktopHost.h"

#include <cstdlib>

#include "engine/core/AppState.h"
#include "platform/App.h"
#include "platform/Input.h"

namespace ostrel::desktop {

namespace {
SceneDrawer g_drawer = nullptr;

void OpenWithSystemBrowser(const std::string& url) {
  // Only web addresses reach the shell, and quoted so they cannot run anything.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    Log::Warn("not opening a non-web address: " + url);
    return;
  }
  std::string quoted = "'";
  for (char c : url) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  std::string cmd = "xdg-open " + quoted + " >/dev/null 2>&1 &";
  if (std::system(cmd.c_str()) != 0) Log::Warn("xdg-open failed for " + url);
}
}  // namespace

void SetSceneDrawer(SceneDrawer drawer) { g_drawer = drawer; }

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() { Close(); }

bool DesktopHost::Open(const WindowOptions& options) {
  if (!window_.Create(options)) return false;
  if (!renderer_.Init()) {
    window_.Destroy();
    return false;
  }
  Log::Info("window: " + window_.contextDescription());
  InputFeed::SetScreenSize(window_.drawableSize());
  if (!options.hidden) AppState::Get().openUrl = OpenWithSystemBrowser;
  return true;
}

void DesktopHost::Close() {
  renderer_.Shutdown();
  window_.Destroy();
  AppState::Get().openUrl = nullptr;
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

bool DesktopHost::SaveScreenshot(const std::string& path) { return renderer_.SaveScreenshot(path); }

}  // namespace ostrel::desktop
