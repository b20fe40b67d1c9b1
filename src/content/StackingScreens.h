#pragma once
// The stacking game's four screens on the main canvas: playing, win, game over and pause.
#include "content/MainScene.h"

namespace ostrel {
void BuildStackingScreens(MainSceneContext& ctx);
}
