#pragma once
// Low-poly models of the stacking game: the floors of the four tower colours (ground floor, two
// middle floors, gallery floor, plain and best roof) with lit windows, the crane, the crowd
// figures and the effect pieces. Meshes are built once per process and shared; the floors of
// every colour together, at the first that is asked for.
#include <memory>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace ostrel::towers {

// Size of every floor between its markers; the crane's head positions are laid out for this height.
constexpr float kFloorWidth = 4.0f;
constexpr float kFloorHeight = 2.77f;
constexpr float kFloorDepth = 3.4f;

enum class FloorKind { Ground, MiddleA, MiddleB, Gallery, PlainRoof, BestRoof };
constexpr int kFloorKinds = 6;

struct Palette {
  glm::vec4 body, bodyDark, trim, roof, accent;
};
// Colour types 1 to 4: red, blue, green, yellow; any other type reads as red.
const Palette& TowerPalette(int colorType);

// Glass: the warm light of transoms and dormers, and the lit pattern of a floor's windows
// (window n of a floor, in building order, has WindowColor(WindowSeed(colorType, kind) + n)).
constexpr glm::vec4 kWarmLight{1.0f, 0.84f, 0.48f, 1};
glm::vec4 WindowColor(int seed);
int WindowSeed(int colorType, FloorKind kind);

// The opaque body and the glowing windows of one floor, centred on the floor's middle.
struct FloorModel {
  std::shared_ptr<const Mesh> body;
  std::shared_ptr<const Mesh> windows;
};
const FloorModel& Floor(int colorType, FloorKind kind);

// Shared materials: vertex-coloured lit surfaces, glowing windows, additive glows, soft puffs.
std::shared_ptr<Material> SurfaceMaterial();
std::shared_ptr<Material> WindowMaterial();
std::shared_ptr<Material> GlowMaterial(glm::vec4 color);
std::shared_ptr<Material> PuffMaterial();

// A mesh made once from parts, each part a mesh with a translation, Euler rotation and scale.
struct MeshPart {
  Mesh mesh;
  glm::vec3 position{0};
  glm::vec3 euler{0};
  glm::vec3 scale{1};
};
std::shared_ptr<const Mesh> Assemble(const std::vector<MeshPart>& parts);

}  // namespace ostrel::towers
