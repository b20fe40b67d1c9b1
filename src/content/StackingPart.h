#pragma once
// The stacking game's part of the main scene: the game flow controller, and under `jorvScene` the
// camera, the crane, the floor stack with the four tower templates, the ground, the effects and
// the crowd; the tap hint and the cloud transitions on the canvas.
#include "content/MainScene.h"

namespace ostrel {
void BuildStackingPart(MainSceneContext& ctx);
}
