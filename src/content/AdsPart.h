#pragma once
#include "content/MainScene.h"

namespace ostrel {
// The main scene's "ADManager" object: the ad placements, which ask for a rewarded video as soon
// as the scene's objects are created.
void BuildAdsPart(MainSceneContext& ctx);
}  // namespace ostrel
