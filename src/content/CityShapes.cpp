#include "content/CityShapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ostrel::city {

using towers::MeshPart;

glm::mat4 Placed(glm::vec3 at, glm::vec3 euler, glm::vec3 scale) {
  return glm::translate(glm::mat4(1), at) * glm::mat4_cast(EulerToQuat(euler)) *
         glm::scale(glm::mat4(1), scale);
}

void FlatSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color) {
  switch (colorType) {
    case 2:  // blue: a diamond
      parts.push_back({Mesh::Box({size * 1.1f, 0.08f, size * 1.1f}, color), at, {0, 45, 0}});
      break;
    case 3:  // green: a leaf, drawn as a triangle
      parts.push_back({Mesh::Cylinder(size, 0.08f, 3, color), at, {0, 180, 0}});
      break;
    case 4:  // yellow: a star of two triangles
      parts.push_back({Mesh::Cylinder(size, 0.08f, 3, color), at});
      parts.push_back({Mesh::Cylinder(size, 0.08f, 3, color), at, {0, 60, 0}});
      break;
    default:  // red: a round sun
      parts.push_back({Mesh::Cylinder(size * 0.8f, 0.08f, 20, color), at});
      break;
  }
}

void FrontSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color,
                 glm::vec4 plate) {
  std::vector<MeshPart> flat;
  parts.push_back({Mesh::Cylinder(size * 1.25f, 0.1f, 24, plate), at + glm::vec3(0, 0, 0.04f), {-90, 0, 0}});
  FlatSymbol(flat, colorType, glm::vec3(0), size, color);
  for (auto& p : flat) {
    p.position = at + glm::vec3(0, 0, -0.06f);
    p.euler = glm::vec3(-90, 0, 0) + glm::vec3(0, 0, -p.euler.y);
    parts.push_back(std::move(p));
  }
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
