/*
 * Pairs each scene's name with its build function; the main scene alone also passes
 * PrepareMainScene as a third entry.
 */
#include "content/GameScenes.h"

#include "content/LoadingScene.h"
#include "content/MainScene.h"
#include "content/SplashScene.h"
#include "platform/Scenes.h"

namespace ostrel {

void RegisterGameScenes() {
  Scenes::Register({"Splash", BuildSplashScene, {}});
  Scenes::Register({"Loading", BuildLoadingScene, {}});
  Scenes::Register({"Ostrel", BuildMainScene, PrepareMainScene});
}

}  // namespace ostrel
