#pragma once
// The city's measures. Cells are turned a quarter round x and scaled down (kCellScale), so in a
// cell's own space -z is up and 9 units make one world unit: the placement numbers of the city
// code are in that space.
#include <glm/glm.hpp>

namespace ostrel::city {

constexpr float kCellScale = 1.0f / 9.0f;
constexpr glm::vec3 kCellEuler{90, 0, 0};
constexpr float kCellStep = 6.0f;     // world distance between neighbouring cells
constexpr float kCellHeight = 0.27f;  // cell origins above the land
constexpr float kTowerScale = 0.85f;  // stacking floors at city size: a full district reads as a town

}  // namespace ostrel::city
