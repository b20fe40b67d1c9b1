#pragma once
// Low-poly models of the city: the island (land, sea, shore, trees, roads), the city towers in
// their five model numbers per colour, the buildable-cell markers, the placement and the
// perfect-build effects, and the city's materials. Meshes are built once per process and shared.
//
// Cells are turned a quarter round x and scaled down (kCellScale), so in a cell's own space -z is
// up and 9 units make one world unit: the placement numbers of the city code are in that space.
#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/Scene.h"

namespace ostrel::city {

constexpr float kCellScale = 1.0f / 9.0f;
constexpr glm::vec3 kCellEuler{90, 0, 0};
constexpr float kCellStep = 6.0f;     // world distance between neighbouring cells
constexpr float kCellHeight = 0.27f;  // cell origins above the land
constexpr float kTowerScale = 0.55f;  // stacking floors shrunk to city size

// Materials shared by the whole city.
struct CityMaterials {
  std::vector<std::shared_ptr<Material>> district;  // one per district, with "_saturation" and "_value"
  std::shared_ptr<Material> land, sea, shore, road, nature;
  // The towers' fading set (body, windows), with "_Color".
  std::shared_ptr<Material> fadeBody, fadeWindows;
};
CityMaterials& Materials();

// Colour type 1 to 4, model number 0 (unfinished) to 4 (perfect with gallery).
Prefab TowerTemplate(int colorType, int model);
// The marker of tower type 1 to 4 (index 0 to 3): a glowing tile with the type's symbol.
Prefab MarkerTemplate(int index);
Prefab PerfectEffectTemplate();
Prefab PlaceEffectTemplate();

// The island with its sea, shore, trees and roads under `parent`.
void BuildIsland(Transform& parent);
// A district's ground: a plate under its grid with a tile per existing cell and a few houses
// around, all in the district's material so its locked look shows.
void BuildDistrictGround(Transform& parent, const std::vector<std::vector<int>>& mask, int district);
// Sailing boats round the island, for the city view.
void BuildBoats(Transform& parent);
// Hot-air balloons in the sky behind the stacking plot, for the stacking game.
void BuildBalloons(Transform& parent);
// A see-through glowing wall round a district of `cells` x `cells`, shown while it is open.
SceneObject& BuildDistrictHighlight(Transform& parent, int cells, glm::vec4 color);

}  // namespace ostrel::city
