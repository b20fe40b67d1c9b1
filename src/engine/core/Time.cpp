// Frame clock: game time from the world, real time from the start of the process.
#include <chrono>

#include "engine/core/World.h"
#include "platform/App.h"

namespace ostrel {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

float Time::deltaTime() {
  return World::Get().deltaTime();
}
float Time::fixedDeltaTime() {
  return 0.02f;
}
double Time::time() {
  return World::Get().time();
}
int64_t Time::frameCount() {
  return World::Get().frameCount();
}
double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace ostrel
