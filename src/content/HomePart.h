#pragma once
// The home screen part of the main scene: the home screen component with its camera views over
// the city part's markers, the home bars, the total population and the mission bars, the lock
// marks and the first-launch finger over the districts, and the dialogs. Published for the other
// parts: shared "StartPanel" (the object with the home screen component).
#include "content/MainScene.h"

namespace ostrel {

void BuildHomePart(MainSceneContext& ctx);

}  // namespace ostrel
