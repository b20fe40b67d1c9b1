#include "engine/desktop/DriverPreload.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <string>
#endif

namespace ostrel::desktop {

#ifndef __EMSCRIPTEN__
namespace {
// The software rasterizer's library is the one every Mesa driver shares (they are links to one
// file), found beside the GLX library the window will load. The flags are the ones Mesa's own
// loader uses.
void* LoadDriver(void*& glx) {
  glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!glx) return nullptr;
  void* symbol = dlsym(glx, "__glx_Main");
  Dl_info info{};
  if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return nullptr;
  std::string path = info.dli_fname;
  path.resize(path.rfind('/') + 1);
  return dlopen((path + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}
}  // namespace
#endif

void DriverPreload::Start() {
#ifndef __EMSCRIPTEN__
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { handles_[1] = LoadDriver(handles_[0]); });
#endif
}

void DriverPreload::Finish() {
#ifndef __EMSCRIPTEN__
  if (thread_.joinable()) thread_.join();
  for (void*& h : handles_) {
    if (h) dlclose(h);
    h = nullptr;
  }
#endif
}

}  // namespace ostrel::desktop
