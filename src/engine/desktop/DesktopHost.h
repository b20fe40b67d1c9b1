#pragma once
// Engine-internal: the window, its renderer and the input bridge for one desktop session. The
// program opens it when it shows a window (or draws a screenshot), pumps input into the next
// frame's snapshot and draws after every frame.
#include <memory>
#include <string>

#include "engine/desktop/Window.h"
#include "engine/render/Renderer.h"

namespace ostrel::desktop {

class DesktopHost {
 public:
  DesktopHost();
  ~DesktopHost();
  // False (with a log line) when no window or GL context can be had.
  bool Open(const WindowOptions& options);
  // Open in two halves, for a start-up that opens the window beside other work. Prepare makes
  // the window, its context and the renderer, and may run on a second thread once the main
  // thread has run window().InitVideo; that thread then lets the context go
  // (window().ReleaseContext). TakeOver runs on the thread that draws, after Prepare succeeded.
  bool Prepare(const WindowOptions& options);
  void TakeOver(const WindowOptions& options);
  void Close();
  bool isOpen() const { return window_.isOpen(); }

  // Window events into the input feed; F11 and resizes are handled by the window itself.
  void PumpInput();
  // Draws the world's cameras and canvases into the back buffer; Present shows it. A screenshot
  // must be taken between the two.
  void Draw();
  void Present() { window_.Present(); }
  bool SaveScreenshot(const std::string& path);
  bool quitRequested() const { return window_.quitRequested(); }

  Window& window() { return window_; }
  render::Renderer& renderer() { return renderer_; }

 private:
  Window window_;
  render::Renderer renderer_;
};

// Draws every enabled camera of the world in depth order and the active canvases on top. Set by
// the subsystem that knows cameras and canvases; null draws only the sky.
using SceneDrawer = void (*)(render::Renderer& renderer, glm::ivec2 size);
void SetSceneDrawer(SceneDrawer drawer);

}  // namespace ostrel::desktop
