#pragma once
// Engine-internal: with OSTREL_STARTUP_TRACE set, each mark prints "startup NAME MICROSECONDS" to
// stderr, the wall clock in microseconds since the epoch (the same clock as the script's `stamp`),
// so a bench outside can split the start-up into its steps. Nothing is printed otherwise.
namespace ostrel {

void StartupMark(const char* name);

}  // namespace ostrel
