/*
 * Registers the scenes, then the script hooks, and passes the start options on; a playTower of 0
 * or less requests no tower game.
 */
#include "app/GameStart.h"

#include "app/PickingHooks.h"
#include "app/UiScriptHooks.h"
#include "content/GameScenes.h"
#include "flow/JORVLoadScene.h"
#include "flow/PlayTower.h"

namespace ostrel {

void RegisterGame(const GameStartOptions& options) {
  RegisterGameScenes();
  InstallPickingHooks();
  InstallUiScriptHooks();
  JORVLoadScene::skipAnimation = options.skipLoadingAnimation;
  if (options.playTower > 0) StartPlayTower(options.playTower);
}

}  // namespace ostrel
