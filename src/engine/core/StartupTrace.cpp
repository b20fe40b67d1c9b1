/*
 * Writes a named wall-clock line for each mark, switched on by the environment.
 */
#include "engine/core/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ostrel {

void StartupMark(const char* name) {
  // Read once, at the first mark; unset, empty or starting with 0 means off.
  static const bool on = [] {
    const char* v = std::getenv("OSTREL_STARTUP_TRACE");
    return v && *v && *v != '0';
  }();
  if (!on) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "startup %s %lld\n", name,
               static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

}  // namespace ostrel
