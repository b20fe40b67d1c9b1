#include "content/GameScenes.h"

#include "platform/Scenes.h"

namespace ostrel {

void RegisterGameScenes() {
  // Until the game's scenes exist the program runs one empty scene.
  Scenes::Register({"Empty", [] {}, {}});
}

}  // namespace ostrel
