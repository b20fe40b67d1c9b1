#pragma once
// The city part of the main scene: the island with its five district grids, the city's
// controllers, tower models and effects, and the build screen.
//
// Published for the other parts: shared "mapPos" (the island, moved behind the stacking game to
// "setMapPos1".."setMapPos5"), "startStreet" and "playingStreet" (the street dressings),
// "Q_Scene" (the city controllers and highlights, hidden while stacking), "AreaManager",
// "BuildArea1".."BuildArea5" (the grids), "HomeView" and "DistrictView1".."DistrictView3" (camera
// markers), "streetPanel", "StreetTop", "StreetPlay", "BtnBackMain" (the build screen); materials
// "sceneMaterial" (the district materials). The three districts of the home view carry trigger
// colliders tagged "Area01".."Area03".
#include "content/MainScene.h"

namespace ostrel {

void BuildCityPart(MainSceneContext& ctx);

// Centre of district 1 to 5 on the island, in world units.
glm::vec3 DistrictCentre(int district);

}  // namespace ostrel
