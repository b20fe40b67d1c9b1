#pragma once
// Small shapes and helpers shared by the city's models: the tower colours' symbols, placed
// parts, mesh objects and a fixed pseudo-random stream.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/TowerModels.h"
#include "platform/Material.h"
#include "platform/Scene.h"

namespace ostrel::city {

constexpr glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
// Marker and symbol colours follow the towers' own colours (types 1 to 4: red, blue, green, yellow).
constexpr std::array<glm::vec4, 4> kTypeGlow{{{0.95f, 0.3f, 0.26f, 0.8f},
                                              {0.22f, 0.5f, 0.98f, 0.8f},
                                              {0.22f, 0.8f, 0.32f, 0.8f},
                                              {1.0f, 0.76f, 0.1f, 0.85f}}};

glm::mat4 Placed(glm::vec3 at, glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1));
// The symbol of a tower colour, lying flat in the xz plane (seen from above), radius about `size`;
// a thin slab, or when `round` > 0 only its top face, a round shape with `round` corners (for the
// small towers of the city).
void FlatSymbol(std::vector<towers::MeshPart>& parts, int colorType, glm::vec3 at, float size,
                glm::vec4 color, int round = 0);
// The flat symbol standing upright, facing -z (the camera side of a tower).
void UprightSymbol(std::vector<towers::MeshPart>& parts, int colorType, glm::vec3 at, float size,
                   glm::vec4 color, int round = 12);
// The upright symbol on a round plate of `round` corners, flat faces only; `at` is the plate's front.
void FrontSymbol(std::vector<towers::MeshPart>& parts, int colorType, glm::vec3 at, float size,
                 glm::vec4 color, glm::vec4 plate, int round = 10);
SceneObject& MeshObject(Transform& parent, std::string name, std::shared_ptr<const Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 at = glm::vec3(0));
// A fixed pseudo-random stream in [0, 1], so the island looks the same every run.
float Hash(int i);

}  // namespace ostrel::city
