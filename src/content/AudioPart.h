#pragma once
// The main scene's "AudioManager" object with the game's music and effects.
#include "content/MainScene.h"

namespace ostrel {
void BuildAudioPart(MainSceneContext& ctx);
}
