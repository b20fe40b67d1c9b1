/*
 * Creates a hidden window and then a renderer on its GL context, and releases them in the reverse
 * order, since the renderer depends on that context.
 */
#include "OffscreenGl.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ostrel::test {

bool OffscreenGl::Open(int width, int height, bool preferGles) {
  // The last argument, 0, keeps a driver that is already chosen in the environment.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static const std::string runtime = (std::filesystem::temp_directory_path() / "ostrel-render-test").string();
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  window = std::make_unique<desktop::Window>();
  desktop::WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  options.resizable = false;
  options.preferGles = preferGles;
  if (!window->Create(options)) {
    window.reset();
    return false;
  }
  renderer = std::make_unique<render::Renderer>();
  if (!renderer->Init()) renderer.reset();
  return true;
}

void OffscreenGl::Close() {
  renderer.reset();
  window.reset();
}

}  // namespace ostrel::test
