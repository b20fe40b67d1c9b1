#ifndef __EMSCRIPTEN__
#include "engine/desktop/DriverPreload.h"

#include <dlfcn.h>

#include <string>

namespace ostrel::desktop {

namespace {
// Mesa's drivers are links to one library, found beside the GLX library the window will load;
// loading it by any of its names loads them all. The flags are the ones Mesa's own loader uses.
void* LoadGlDriver(void*& glx) {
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

void DriverPreload::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { handles_[1] = LoadGlDriver(handles_[0]); });
}

void DriverPreload::Finish() {
  if (thread_.joinable()) thread_.join();
  for (void*& h : handles_) {
    if (h) dlclose(h);
    h = nullptr;
  }
}

}  // namespace ostrel::desktop
#endif
