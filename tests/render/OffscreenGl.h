#pragma once
// A hidden window with a real GL context for render tests: SDL's offscreen driver (EGL on
// llvmpipe) when there is no display, the display otherwise.
#include <memory>

#include "engine/desktop/Window.h"
#include "engine/render/Renderer.h"

namespace ostrel::test {

struct OffscreenGl {
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  // False when no GL context can be had at all (the caller skips); a context whose shaders do
  // not build is a failure and leaves `window` set but `renderer` null.
  bool Open(int width, int height, bool preferGles = false);
  void Close();
};

}  // namespace ostrel::test
