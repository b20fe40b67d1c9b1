#pragma once
// Checks of the game's own wiring: an object or link the scene content must have made. Bad outside
// data (files, tables, saves, the network) is never checked this way; it is logged and survived.
// A failed check in a debug build prints the place, the message and the condition, then aborts;
// other builds compile it away (the condition is not evaluated), and the logged guard that stands
// beside it keeps the game going.
#include <cstdio>
#include <cstdlib>

namespace ostrel::detail {
[[noreturn]] inline void WiringCheckFailed(const char* condition, const char* message, const char* file,
                                           int line) {
  std::fprintf(stderr, "%s:%d: wiring check failed: %s (%s)\n", file, line, message, condition);
  std::abort();
}
}  // namespace ostrel::detail

#ifndef NDEBUG
#define OSTREL_ASSERT_WIRED(condition, message) \
  ((condition) ? void(0) : ::ostrel::detail::WiringCheckFailed(#condition, message, __FILE__, __LINE__))
#else
#define OSTREL_ASSERT_WIRED(condition, message) ((void)0)
#endif
