#pragma once
// The island: land, sea, shore, trees and roads; the districts' grounds and highlights; the
// street dressings. Meshes are built once per process and shared.
#include <memory>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Scene.h"

namespace ostrel::city {

// The island with its sea, shore, trees and roads under `parent`.
void BuildIsland(Transform& parent);
// A district's ground: a plate under its grid with a tile per existing cell and a few houses
// around, all in the district's material so its locked look shows.
void BuildDistrictGround(Transform& parent, const std::vector<std::vector<int>>& mask, int district);
// Sailing boats round the island, for the city view.
void BuildBoats(Transform& parent);
// One boat (three sail colours by `variant`), its bow along +z, its keel at 0.
std::shared_ptr<const Mesh> BoatMesh(int variant);
// Hot-air balloons in the sky behind the stacking plot, for the stacking game.
void BuildBalloons(Transform& parent);
// A see-through glowing wall round a district of `cells` x `cells`, shown while it is open.
SceneObject& BuildDistrictHighlight(Transform& parent, int cells, glm::vec4 color);

}  // namespace ostrel::city
