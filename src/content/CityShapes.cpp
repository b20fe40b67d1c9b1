#include "content/CityShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/MeshRenderer.h"

namespace ostrel::city {

using towers::MeshPart;

glm::mat4 Placed(glm::vec3 at, glm::vec3 euler, glm::vec3 scale) {
  return glm::translate(glm::mat4(1), at) * glm::mat4_cast(EulerToQuat(euler)) *
         glm::scale(glm::mat4(1), scale);
}

void FlatSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color,
                int round) {
  // A slab of `corners` 0.08 thick, or its top face alone.
  auto shape = [&](float radius, int corners, float turn) {
    if (round > 0) {
      parts.push_back({Mesh::Disc(radius, corners, color), at + glm::vec3(0, 0.04f, 0), {0, turn, 0}});
    } else if (corners == 4) {
      const float side = radius * std::sqrt(2.0f);
      parts.push_back({Mesh::Box({side, 0.08f, side}, color), at, {0, turn + 45, 0}});
    } else {
      parts.push_back({Mesh::Cylinder(radius, 0.08f, corners, color), at, {0, turn, 0}});
    }
  };
  switch (colorType) {
    case 2:  // blue: a diamond
      shape(size * 1.1f * 0.70710678f, 4, 0);
      break;
    case 3:  // green: a leaf, drawn as a triangle
      shape(size, 3, 180);
      break;
    case 4:  // yellow: a star of two triangles
      shape(size, 3, 0);
      shape(size, 3, 60);
      break;
    default:  // red: a round sun
      shape(size * 0.8f, round > 0 ? round : 20, 0);
      break;
  }
}

void UprightSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color,
                   int round) {
  std::vector<MeshPart> flat;
  FlatSymbol(flat, colorType, glm::vec3(0), size, color, std::max(round, 3));
  for (auto& p : flat) {
    // Each shape keeps its turn within the symbol's plane, then the plane stands up.
    p.mesh.Transform(Placed(p.position, p.euler));
    p.position = at;
    p.euler = {-90, 0, 0};
    parts.push_back(std::move(p));
  }
}

void FrontSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color,
                 glm::vec4 plate, int round) {
  parts.push_back({Mesh::Disc(size * 1.25f, round, plate), at, {-90, 0, 0}});
  UprightSymbol(parts, colorType, at - glm::vec3(0, 0, 0.05f), size, color, round - 2);
}

// Floors the city towers of each colour show, so the colours also differ in height.

SceneObject& MeshObject(Transform& parent, std::string name, std::shared_ptr<const Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 at) {
  SceneObject& o = SceneObject::Create(std::move(name), &parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

float Hash(int i) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffff) / 65535.0f;
}

}  // namespace ostrel::city
