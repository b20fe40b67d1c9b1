// The desktop build's source glob takes this folder too; only the web build compiles it.
#ifdef __EMSCRIPTEN__
#include "engine/web/WebGlInfo.h"

#include <emscripten.h>

#include <cstdlib>

namespace ostrel::web {
namespace {

// clang-format off
EM_JS(char*, ostrel_unmasked_renderer, (), {
  var info = GLctx && GLctx.getExtension("WEBGL_debug_renderer_info");
  var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
  if (typeof name !== "string" || !name) return 0;
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});
// clang-format on

}  // namespace

std::string UnmaskedRenderer() {
  char* text = ostrel_unmasked_renderer();
  if (!text) return {};
  std::string name(text);
  std::free(text);
  return name;
}

}  // namespace ostrel::web

#endif  // __EMSCRIPTEN__
