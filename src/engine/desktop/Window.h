#pragma once
// Engine-internal: the desktop window over SDL2 with its GL context. One window per process,
// created, polled, presented and destroyed on the main thread by the frame loop.
//
// Implements: portrait default size, resizing, F11 full screen, close as a quit request, vsync,
// a GL 3.3 core context (GLES 3.0 where only that exists, e.g. the offscreen video driver),
// mouse and key events with positions in drawable pixels from the bottom-left.
// Does not implement: touch gestures, text input, several windows.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/desktop/WindowPlacement.h"
#include "engine/render/Renderer.h"

namespace ostrel {
class Texture;
}

namespace ostrel::desktop {

struct WindowOptions {
  std::string title = "Ostrel";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;
  bool hidden = false;  // for tests that render without showing anything
  // The game's window: sized to the screen's usable area (width and height above are ignored),
  // never larger than it, with a minimum size; `placement` is where it was left last time.
  bool fitScreen = false;
  std::optional<WindowRect> placement;
  // Edge smoothing, done by the renderer into a target of its own.
  render::Multisampling multisampling = render::Multisampling::Auto;
  bool preferGles = false;  // ask for GLES 3.0 first (what phones have); tests use it to check the subset
};

struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
  Type type = Type::PointerMove;
  glm::vec2 position{0};  // drawable pixels, origin bottom-left (pointer events)
  int button = 0;         // 0 left, 1 right, 2 middle (pointer down and up)
  std::string key;        // lower-case key name: "space", "escape", "f11", "a", "return", "left"
  bool repeat = false;    // a held key's auto-repeat
};

// Hands a window event to the input snapshot's queue (platform/Input.h); the usual `onInput`.
void ForwardToInputFeed(const InputEvent& event);

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current on this thread. False, with one log
  // line naming the reason, when there is no display or no usable GL context.
  bool Create(const WindowOptions& options = {});
  // The first step of Create alone: the video subsystem (SDL's own start-up is not safe to run
  // beside another thread's, so a caller that creates the window on a second thread starts the
  // subsystem first, on the main thread). Create does it when it has not been done.
  bool InitVideo(const WindowOptions& options = {});
  // Hands the GL context from one thread to another: the thread that opened the window lets it
  // go, then the thread that draws takes it.
  void ReleaseContext();
  void MakeContextCurrent();
  // SDL keeps state per thread (its error text, the current context), freed only for threads it
  // started itself: another thread that used the window calls this last.
  static void ForgetThisThread();
  // Closes the window and its context; safe to call twice.
  void Destroy();
  bool isOpen() const { return window_ != nullptr; }

  // Handles pending window events once per frame: resizes, F11 (toggles full screen), the close
  // button (sets quitRequested). Pointer and key events go to `onInput` in arrival order.
  void PollEvents(const std::function<void(const InputEvent&)>& onInput);
  // Shows the frame drawn since the last call (waits for vsync when it is on).
  void Present();

  glm::ivec2 drawableSize() const;  // pixels the renderer draws into
  glm::ivec2 windowSize() const;    // window-system units (differs on high-density screens)
  // Where the window is now, to be remembered; absent in full screen or when closed.
  std::optional<WindowRect> placement() const;
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void SetTitle(std::string_view title);
  // The window-system icon from RGBA pixels.
  void SetIcon(const Texture& icon);

  bool isGLES() const { return gles_; }
  // "GL 4.5 (Mesa ...)" style line for logs.
  const std::string& contextDescription() const { return description_; }

 private:
  glm::vec2 ToDrawable(float x, float y) const;

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool quitRequested_ = false;
  bool fullscreen_ = false;
  bool gles_ = false;
  bool ownsVideo_ = false;
  std::string description_;
};

}  // namespace ostrel::desktop
