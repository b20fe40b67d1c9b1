#pragma once
// The game-feel pieces of the main scene, built beside the parts they answer: the landing
// feedback of the stacking screens, the placement ghost of the city, the mission bar's reading,
// the locked-district note and the population captions. They watch the game and change nothing.
#include "content/MainScene.h"

namespace ostrel {
void BuildFeelPart(MainSceneContext& ctx);
}
