#pragma once
// The city towers: for each colour five models, from unfinished to perfect with a gallery, built
// from low-poly forms of the stacking game's floors and carrying the colour's symbol. Meshes are
// built once.
#include "platform/Scene.h"

namespace ostrel::city {

// Below this share of the view's height a tower is drawn with its far model.
constexpr float kFarTowerScreenHeight = 0.08f;

// Colour type 1 to 4, model number 0 (unfinished), 1 (finished), 2 (three stars), 3 (perfect),
// 4 (perfect with gallery).
Prefab TowerTemplate(int colorType, int model);

}  // namespace ostrel::city
