#include "app/EndOfRun.h"

#include "engine/core/World.h"
#include "engine/java/Runtime.h"
#include "platform/Audio.h"

namespace ostrel {

void EndRun() {
  // Destroy handlers may still call into the libraries; the runtime goes only after them.
  World::Reset();
  java::Runtime::Shutdown();
  Audio::Shutdown();
}

}  // namespace ostrel
