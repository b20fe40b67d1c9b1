#pragma once
#include "content/MainScene.h"

namespace ostrel {
// The home screen's promotion pieces (the video card and the game-center button bar, which hide
// with the home view) and the recommendation panel on its own persistent canvas.
void BuildPromotionPart(MainSceneContext& ctx);
}  // namespace ostrel
