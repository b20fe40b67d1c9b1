// The desktop build's source glob takes this folder too; only the web build compiles it.
#ifdef __EMSCRIPTEN__
#include "engine/web/CanvasResolution.h"

#include <emscripten.h>

namespace ostrel::web {
namespace {

// clang-format off
EM_JS(int, ostrel_lower_canvas_resolution, (), {
  return Module["ostrelLowerResolution"] ? (Module["ostrelLowerResolution"]() ? 1 : 0) : 0;
});
// clang-format on

}  // namespace

bool LowerCanvasResolution() {
  return ostrel_lower_canvas_resolution() != 0;
}

}  // namespace ostrel::web

#endif  // __EMSCRIPTEN__
