#pragma once
// The build screen on the main canvas: the top bar with the district's name and population and
// the back button, the tower type buttons with their tips and highlights, the start button, the
// place and discard controls, the hint fingers, the guide's speech bubble, the tower popup with
// its stars and the cloud transitions. Returns the screen's controller with every reference set.
#include "city/UIManager.h"
#include "content/MainScene.h"

namespace ostrel {

UIManager& BuildCityScreen(MainSceneContext& ctx);

}  // namespace ostrel
