#pragma once
// Engine-internal: the GL functions. Desktop GL and GLES through libepoxy; in the browser, WebGL 2
// through Emscripten's GLES 3.0 headers, where every context is GLES.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline bool IsDesktopGl() {
  return false;
}
#else
#include <epoxy/gl.h>
inline bool IsDesktopGl() {
  return epoxy_is_desktop_gl();
}
#endif
