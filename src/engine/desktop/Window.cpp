// SDL2 window and GL context. The context is GL 3.3 core where the driver offers it and GLES 3.0
// otherwise; the renderer sticks to the common subset, so either works.
#include "engine/desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/StartupTrace.h"
#include "engine/render/Gl.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Texture.h"

namespace ostrel::desktop {
namespace {

SDL_Window* AsWindow(void* w) {
  return static_cast<SDL_Window*>(w);
}

// SDL capitalises its key names, so "Space" becomes "space" and "Left" becomes "left"; a key SDL
// has no name for gives an empty string. The lambda takes unsigned char because tolower is
// undefined for negative values, which the bytes of a non-ASCII name can be.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Tries one context kind; null when the driver refuses it.
SDL_GLContext TryContext(SDL_Window* window, int profile, int major, int minor) {
  // These attributes are SDL-wide state read by the next context creation, so each attempt sets
  // all three and nothing is left over from the attempt before.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(window);
}

// The usable area (without panels and docks) of the display that holds `near`'s centre, else of
// the first display.
bool UsableArea(const std::optional<WindowRect>& near, WindowRect& out) {
  // A failed count is negative, so the loop is skipped and the result is false.
  const int displays = SDL_GetNumVideoDisplays();
  bool found = false;
  for (int i = 0; i < displays; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(i, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
    // Half-open ranges give a centre on a shared edge to one display only: with two 1920-wide
    // screens side by side, x 1919 is on the first and 1920 on the second.
    const bool holds = near && near->x + near->w / 2 >= b.x && near->x + near->w / 2 < b.x + b.w &&
                       near->y + near->h / 2 >= b.y && near->y + near->h / 2 < b.y + b.h;
    // The first display with a usable area is kept as the fallback; only the one holding the
    // centre may replace it.
    if (!found || holds) out = {b.x, b.y, b.w, b.h};
    found = true;
    if (holds) break;
  }
  return found;
}

WindowRect Place(const WindowOptions& options, const WindowRect& usable) {
  return options.placement ? KeepInside(*options.placement, usable) : FitPortrait(usable);
}

}  // namespace

Window::~Window() {
  Destroy();
}

bool Window::InitVideo(const WindowOptions& options) {
  // ownsVideo_ is set only if this call starts the subsystem, so Destroy never stops one that was
  // already running.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // A hidden window only makes pictures: without a display the offscreen driver can.
    if (!ok && options.hidden && !SDL_getenv("SDL_VIDEODRIVER")) {
      // Reached only if the environment names no driver, so an explicit choice there is respected.
      // The hint is cleared after the attempt, so that a later start picks its driver normally.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    if (!ok) {
      Log::Error(std::string("window: no display (") + SDL_GetError() +
                 "); run with --headless, or set SDL_VIDEODRIVER=offscreen for pictures");
      return false;
    }
    ownsVideo_ = true;
  }
  StartupMark("video-init");
  return true;
}

bool Window::Create(const WindowOptions& options) {
  // An open window is kept as it is, and the new options are ignored.
  if (window_) return true;
  if (!InitVideo(options)) return false;
  // SDL chooses the window's pixel format from these attributes, so they must be set before the
  // window is created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowRect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                   std::max(options.width, 1), std::max(options.height, 1)};
  WindowRect usable;
  // Unless all three conditions hold, the window keeps the requested size, centred, and a
  // remembered placement is not used.
  const bool fit = options.fitScreen && !options.hidden && UsableArea(options.placement, usable);
  if (fit) place = Place(options, usable);
  auto open = [&] {
    return SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
  };
  // The renderer smooths edges in a target of its own, where it chooses to (not every driver
  // offers a multisampled window, and software rasterizers pay dearly for it).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_Window* window = open();
  if (!window) {
    Log::Error(std::string("window: cannot open a window (") + SDL_GetError() + ")");
    // The error text is logged before Destroy, whose own SDL calls could replace it. Destroy also
    // stops the video subsystem if InitVideo started it.
    Destroy();
    return false;
  }
  window_ = window;
  fullscreen_ = options.fullscreen;
  StartupMark("sdl-window");
  if (fit) {
    // Capped by the screen: on a usable height of 600 the minimum height is 600, not 640.
    SDL_SetWindowMinimumSize(window, std::min(kMinimumWindowWidth, usable.w),
                             std::min(kMinimumWindowHeight, usable.h));
    // The title bar and frame count too: the whole window stays on screen.
    int top = 0, left = 0, bottom = 0, right = 0;
    // Border sizes are known only once the window exists, hence a second placement. With 1920 x
    // 1040 usable and a 40-unit title bar, the first pass gives 585 x 1040; the inner area is 1920
    // x 1000 from y 40, and the second pass gives 562 x 999. If the borders cannot be read, the
    // first placement stands.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
      const WindowRect inner{usable.x + left, usable.y + top, usable.w - left - right,
                             usable.h - top - bottom};
      const WindowRect again = Place(options, inner);
      if (!(again == place)) {
        SDL_SetWindowSize(window, again.w, again.h);
        SDL_SetWindowPosition(window, again.x, again.y);
      }
    }
  }

  auto makeContext = [&](SDL_Window* w) {
    // The preference only sets the order; both kinds are tried before giving up, core as 3.3 and
    // ES as 3.0.
    const int first = options.preferGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE;
    const int second = options.preferGles ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES;
    SDL_GLContext c = TryContext(w, first, 3, first == SDL_GL_CONTEXT_PROFILE_ES ? 0 : 3);
    return c ? c : TryContext(w, second, 3, second == SDL_GL_CONTEXT_PROFILE_ES ? 0 : 3);
  };
  SDL_GLContext context = makeContext(window);
  if (!context) {
    Log::Error(std::string("window: no GL 3.3 or GLES 3.0 context (") + SDL_GetError() + ")");
    Destroy();
    return false;
  }
  context_ = context;
  StartupMark("gl-context");
  SDL_GL_MakeCurrent(window, context);
  gles_ = !IsDesktopGl();
  // The interval belongs to the current context, so this follows MakeCurrent. A driver that
  // refuses vsync gets an explicit 0, and the window still opens.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) SDL_GL_SetSwapInterval(0);
  // glGetString can return null, which std::string must not be built from; "?" takes its place
  // below.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ =
      std::string(gles_ ? "GLES " : "GL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
  Log::Dev("window: " + description_);
  return true;
}

void Window::ReleaseContext() {
  // A context can be current on one thread at a time, so this must run on the thread that holds it
  // before another calls MakeContextCurrent.
  if (window_) SDL_GL_MakeCurrent(AsWindow(window_), nullptr);
}

void Window::MakeContextCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_));
}

void Window::ForgetThisThread() {
#ifndef __EMSCRIPTEN__
  SDL_TLSCleanup();
#endif
}

// Goes in reverse order of creation: context, window, subsystem. Each member is cleared after its
// release, so a half-finished Create can use this for clean-up too.
void Window::Destroy() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

glm::ivec2 Window::drawableSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(AsWindow(window_), &w, &h);
  return {w, h};
}

// Uses the same units that Create takes, so the result can be passed back as
// WindowOptions::placement. Full screen is left out so that the screen-filling size is not
// remembered.
std::optional<WindowRect> Window::placement() const {
  if (!window_ || fullscreen_) return std::nullopt;
  WindowRect r;
  SDL_GetWindowPosition(AsWindow(window_), &r.x, &r.y);
  SDL_GetWindowSize(AsWindow(window_), &r.w, &r.h);
  return r;
}

// SDL counts y down from the top, so y is flipped in window units and then scaled. In a 540 x 960
// window with a 1080 x 1920 drawable, (100, 60) becomes (200, 1800). A window without size uses
// scale 1, avoiding a division by zero.
glm::vec2 Window::ToDrawable(float x, float y) const {
  const glm::ivec2 ws = windowSize(), ds = drawableSize();
  const glm::vec2 scale = ws.x > 0 && ws.y > 0 ? glm::vec2(ds) / glm::vec2(ws) : glm::vec2(1);
  return {x * scale.x, (static_cast<float>(ws.y) - y) * scale.y};
}

void Window::PollEvents(const std::function<void(const InputEvent&)>& onInput) {
  SDL_Event e;
  // Drains the whole queue. In the switch, "continue" drops an event after handling it here, while
  // "break" leads on to onInput.
  while (SDL_PollEvent(&e)) {
    InputEvent out;
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        continue;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
        continue;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type =
            e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        out.position = ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // SDL numbers the buttons left 1, middle 2, right 3; extra side buttons also end up as 2
        // here.
        out.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        break;
      case SDL_MOUSEMOTION:
        out.type = InputEvent::Type::PointerMove;
        out.position = ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        out.key = KeyName(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        // Repeats are skipped so that holding F11 toggles once. The key event still reaches
        // onInput.
        if (out.type == InputEvent::Type::KeyDown && !out.repeat && e.key.keysym.sym == SDLK_F11)
          SetFullscreen(!fullscreen_);
        break;
      default:
        continue;
    }
    if (onInput) onInput(out);
  }
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(AsWindow(window_));
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  // The flag follows only a successful switch, so the next F11 toggles from the real state.
  if (SDL_SetWindowFullscreen(AsWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

void Window::SetTitle(std::string_view title) {
  // A string_view need not end in a null character, so a copy provides one for SDL.
  if (window_) SDL_SetWindowTitle(AsWindow(window_), std::string(title).c_str());
}

void Window::SetIcon(const Texture& icon) {
  if (!window_ || icon.width() <= 0 || icon.height() <= 0) return;
  // The surface borrows the texture's pixels without copying them, as tightly packed rows of four
  // bytes per pixel. The const_cast is there because SDL takes a non-const pointer.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels().data()), icon.width(),
                                         icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(AsWindow(window_), surface);
  // SDL keeps its own copy of the icon, so the surface can go at once; freeing it leaves the
  // borrowed pixels alone.
  SDL_FreeSurface(surface);
}

}  // namespace ostrel::desktop
