/*
 * Opens a set of shared libraries, then lets the caller's callback look up functions through them;
 * success needs every library opened and every requested name found.
 */
#include "engine/core/LazyLibrary.h"

#include <dlfcn.h>

#include "platform/App.h"

namespace ostrel::detail {

bool OpenLazyLibraries(std::initializer_list<const char*> sonames,
                       const std::function<void(const std::function<void*(const char*)>&)>& resolve) {
  std::vector<void*> handles;
  for (const char* soname : sonames) {
    // Never closed: the functions found stay in use until exit.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      Log::Warn(std::string("cannot load ") + soname + ": " + (why ? why : "not found"));
      return false;
    }
    handles.push_back(handle);
  }
  std::string missing;
  resolve([&](const char* name) -> void* {
    // Handles are tried in the order of sonames, so the first library that has a name wins.
    for (void* handle : handles)
      if (void* found = dlsym(handle, name)) return found;
    // Returning null lets the callback go on, so one warning lists all absent names.
    missing += missing.empty() ? name : std::string(", ") + name;
    return nullptr;
  });
  if (missing.empty()) return true;
  Log::Warn("the loaded libraries lack " + missing);
  return false;
}

}  // namespace ostrel::detail
