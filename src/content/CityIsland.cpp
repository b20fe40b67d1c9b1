#include "content/CityIsland.h"

#include <cmath>

#include "content/CityLayout.h"
#include "content/CityMaterials.h"
#include "content/CityShapes.h"
#include "content/CityTowerFloors.h"
#include "content/TowerModels.h"

namespace ostrel::city {

namespace {

using towers::Assemble;
using towers::MeshPart;

// A hundred of these ring the island: no faces that only show from below, and a trunk that
// tapers away inside the leaves.
Mesh Tree(float height, glm::vec4 leaves) {
  std::vector<MeshPart> p;
  p.push_back({Mesh::Cone(0.35f, height * 0.8f, 6, {0.5f, 0.33f, 0.2f, 1}, false), {0, height * 0.4f, 0}});
  p.push_back({Mesh::Cone(height * 0.32f, height * 0.55f, 7, leaves, false), {0, height * 0.6f, 0}});
  p.push_back({Mesh::Cone(height * 0.24f, height * 0.45f, 7, leaves * glm::vec4(1.1f, 1.1f, 1.1f, 1), false),
               {0, height * 0.85f, 0}});
  return Mesh(*Assemble(p));
}

Mesh House(glm::vec4 wall, glm::vec4 roof) {
  std::vector<MeshPart> p;
  p.push_back({Mesh::Box({2.2f, 1.6f, 2.0f}, wall), {0, 0.8f, 0}});
  p.push_back({Mesh::Cone(1.75f, 1.2f, 4, roof), {0, 2.2f, 0}, {0, 45, 0}, {1, 1, 0.85f}});
  p.push_back({Mesh::Box({0.5f, 0.9f, 0.06f}, {0.45f, 0.3f, 0.22f, 1}), {0, 0.45f, -1.02f}});
  p.push_back({Mesh::Box({0.5f, 0.45f, 0.06f}, {1.0f, 0.86f, 0.5f, 1}), {0.65f, 1.05f, -1.02f}});
  return Mesh(*Assemble(p));
}

}  // namespace

void BuildIsland(Transform& parent) {
  CityMaterials& m = Materials();
  // Fog is worked out at the corners of faces: cells a tenth of the fog's depth keep it smooth.
  static auto sea = std::make_shared<const Mesh>(Mesh::Plane({900, 900}, {24, 24}, {0.28f, 0.62f, 0.86f, 1}));
  // Beach and shallows are rings round the land, not discs under it: the island's whole area
  // would otherwise be filled three times over.
  static auto shore = std::make_shared<const Mesh>(Mesh::Ring(89, 96, 2.0f, 28, {0.96f, 0.88f, 0.64f, 1}));
  static auto land = std::make_shared<const Mesh>(Mesh::Cylinder(90, 2.2f, 28, {0.55f, 0.8f, 0.42f, 1}));
  static auto shallows = std::make_shared<const Mesh>(Mesh::Ring(95, 104, 0.2f, 28, {0.42f, 0.8f, 0.9f, 1}));
  MeshObject(parent, "Sea", sea, m.sea, {0, -1.3f, 0});
  MeshObject(parent, "Shallows", shallows, m.sea, {0, -1.25f, 8}).transform().SetLocalScale({1, 1, 0.86f});
  MeshObject(parent, "Shore", shore, m.shore, {0, -1.15f, 8}).transform().SetLocalScale({1, 1, 0.86f});
  MeshObject(parent, "Land", land, m.land, {0, -1.1f, 8}).transform().SetLocalScale({1, 1, 0.86f});

  // Roads between the districts, with a round plaza in the middle.
  static auto road = [] {
    std::vector<MeshPart> p;
    const glm::vec4 asphalt{0.58f, 0.6f, 0.66f, 1};
    const glm::vec4 line{0.98f, 0.96f, 0.86f, 1};
    auto strip = [&](glm::vec2 a, glm::vec2 b) {
      glm::vec2 d = b - a;
      float len = glm::length(d);
      float yaw = glm::degrees(std::atan2(d.x, d.y));
      glm::vec2 c = (a + b) * 0.5f;
      p.push_back({Mesh::Box({3.2f, 0.1f, len}, asphalt), {c.x, 0.05f, c.y}, {0, yaw, 0}});
      p.push_back({Mesh::Box({0.18f, 0.12f, len * 0.9f}, line), {c.x, 0.06f, c.y}, {0, yaw, 0}});
    };
    strip({-30, -6}, {26, -6});
    strip({0, -6}, {0, 1});
    strip({-16, 12}, {-44, 20});
    strip({16, 12}, {40, 15});
    strip({26, -6}, {76, -6});
    p.push_back({Mesh::Cylinder(4.5f, 0.12f, 16, {0.86f, 0.84f, 0.78f, 1}), {0, 0.06f, -6}});
    p.push_back({Mesh::Cylinder(1.2f, 1.0f, 10, {0.6f, 0.78f, 0.95f, 1}), {0, 0.5f, -6}});
    return Assemble(p);
  }();
  MeshObject(parent, "Roads", road, m.road);

  // Trees and rocks along the coast and between the districts, kept off the grids.
  static auto nature = [] {
    std::vector<MeshPart> p;
    const glm::vec4 greens[3] = {{0.24f, 0.62f, 0.32f, 1}, {0.34f, 0.7f, 0.3f, 1}, {0.2f, 0.52f, 0.36f, 1}};
    for (int i = 0; i < 70; ++i) {
      const float a = Hash(i) * 6.2832f;
      const float r = 70 + Hash(i + 100) * 14;
      glm::vec3 at{std::cos(a) * r, 0, 8 + std::sin(a) * r * 0.86f};
      p.push_back({Tree(3 + Hash(i + 200) * 3, greens[i % 3]), at, {0, Hash(i + 300) * 360, 0}});
    }
    for (int i = 0; i < 12; ++i) {
      const float a = Hash(i + 500) * 6.2832f;
      glm::vec3 at{std::cos(a) * 93, -0.6f, 8 + std::sin(a) * 80};
      p.push_back({Mesh::Sphere(1.5f + Hash(i + 600) * 1.5f, 6, 3, {0.62f, 0.6f, 0.58f, 1}),
                   at,
                   {0, 0, 0},
                   {1, 0.6f, 1}});
    }
    // None on the stacking plots in front of the districts.
    const glm::vec2 inland[] = {{-10, -20}, {10, -22},  {-18, 4},  {18, 4},   {0, 50},   {-6, 58},
                                {8, 56},    {-62, -10}, {62, -12}, {-8, -30}, {-66, 18}, {68, 24}};
    for (int i = 0; i < 12; ++i)
      p.push_back({Tree(3.2f + Hash(i + 700) * 2, greens[i % 3]), {inland[i].x, 0, inland[i].y}});
    return Assemble(p);
  }();
  MeshObject(parent, "Nature", nature, m.nature);
}

void BuildDistrictGround(Transform& parent, const std::vector<std::vector<int>>& mask, int district) {
  const int n = std::ssize(mask);
  // Colours made for the open look, which brightens by 1.3; the locked look greys them instead.
  static const glm::vec4 kPlates[5] = {{0.74f, 0.62f, 0.44f, 1},
                                       {0.5f, 0.68f, 0.36f, 1},
                                       {0.5f, 0.6f, 0.72f, 1},
                                       {0.66f, 0.56f, 0.46f, 1},
                                       {0.6f, 0.62f, 0.5f, 1}};
  std::vector<MeshPart> p;
  const float span = n * kCellStep;
  const glm::vec4 plate = kPlates[(district - 1) % 5];
  p.push_back({Mesh::BevelledBox({span + 3, 0.3f, span + 3}, 0.2f, plate * glm::vec4(0.82f, 0.82f, 0.82f, 1)),
               {0, 0.0f, 0}});
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (!mask[i][j]) continue;
      glm::vec3 at{(j - (n - 1) / 2.0f) * kCellStep, 0.17f, -(i - (n - 1) / 2.0f) * kCellStep};
      // A plain slab seen from above and in front: a bevel or sides this thin cannot be seen,
      // and a city has a hundred and fifty of them.
      Mesh slab;
      AddBlock(slab, {kCellStep - 0.7f, 0.1f, kCellStep - 0.7f}, {0, 0, 0},
               glm::min(plate * glm::vec4(1.15f, 1.15f, 1.15f, 1), glm::vec4(1)), kFrontFace | kTopFace);
      p.push_back({std::move(slab), at});
    }
  // Little houses outside the grid's edges.
  const glm::vec4 walls[3] = {{0.77f, 0.73f, 0.66f, 1}, {0.73f, 0.69f, 0.75f, 1}, {0.69f, 0.75f, 0.7f, 1}};
  const glm::vec4 roofs[3] = {{0.66f, 0.32f, 0.25f, 1}, {0.31f, 0.42f, 0.62f, 1}, {0.38f, 0.54f, 0.31f, 1}};
  for (int k = 0; k < n; ++k) {
    const float along = (k - (n - 1) / 2.0f) * kCellStep;
    const float edge = span / 2 + 3.2f;
    if (k % 2 == 0)
      p.push_back(
          {House(walls[k % 3], roofs[(k + district) % 3]), {along, 0, edge}, {0, 180, 0}, glm::vec3(0.8f)});
    if (k % 2 == 1)
      p.push_back({House(walls[(k + 1) % 3], roofs[k % 3]), {-edge, 0, along}, {0, 90, 0}, glm::vec3(0.8f)});
  }
  MeshObject(parent, "Ground", Assemble(p), Materials().district[district - 1]);
}

std::shared_ptr<const Mesh> BoatMesh(int variant) {
  static std::shared_ptr<const Mesh> boats[3];
  std::shared_ptr<const Mesh>& boat = boats[((variant % 3) + 3) % 3];
  if (!boat) {
    const glm::vec4 sails[3] = {{1, 1, 1, 1}, {1, 0.5f, 0.4f, 1}, {1, 0.85f, 0.35f, 1}};
    std::vector<MeshPart> p;
    p.push_back({Mesh::BevelledBox({2.2f, 0.9f, 5.5f}, 0.35f, {0.55f, 0.33f, 0.22f, 1}), {0, 0.3f, 0}});
    p.push_back({Mesh::Cylinder(0.1f, 5, 6, {0.9f, 0.9f, 0.85f, 1}), {0, 3, 0}});
    p.push_back({Mesh::Cone(1.8f, 4.2f, 3, sails[((variant % 3) + 3) % 3]),
                 {0, 3.3f, 0.9f},
                 {0, 0, 0},
                 {0.15f, 1, 1}});
    boat = Assemble(p);
  }
  return boat;
}

void BuildBoats(Transform& parent) {
  static auto boats = [] {
    std::vector<MeshPart> p;
    const glm::vec3 spots[] = {{-70, 0, -82}, {60, 0, -88}, {112, 0, 10}, {-116, 0, 30}, {10, 0, -104}};
    for (int i = 0; i < 5; ++i) {
      const glm::vec3 at = spots[i] + glm::vec3(0, -1.2f, 0);
      const float yaw = Hash(i + 900) * 360;
      p.push_back({Mesh(*BoatMesh(i)), at, {0, yaw, 0}});
    }
    return Assemble(p);
  }();
  MeshObject(parent, "Boats", boats, Materials().nature);
}

void BuildBalloons(Transform& parent) {
  static auto balloons = [] {
    std::vector<MeshPart> p;
    // No green envelope: against the hills a green one read as a floating tree. A white band and
    // ropes down to a basket hanging clear of the envelope make each one read as a balloon.
    const glm::vec4 colours[4] = {
        {0.95f, 0.4f, 0.36f, 1}, {0.33f, 0.6f, 0.98f, 1}, {0.72f, 0.45f, 0.9f, 1}, {1.0f, 0.8f, 0.28f, 1}};
    const glm::vec4 band{0.98f, 0.97f, 0.94f, 1}, rope{0.45f, 0.36f, 0.28f, 1};
    const glm::vec3 spots[] = {{-26, 22, 40}, {24, 30, 52}, {-12, 44, 70}, {34, 14, 34}};
    for (int i = 0; i < 4; ++i) {
      p.push_back({Mesh::Sphere(3.2f, 10, 6, colours[i]), spots[i], {0, 0, 0}, {1, 1.15f, 1}});
      p.push_back({Mesh::Cylinder(3.26f, 0.9f, 10, band), spots[i] + glm::vec3(0, 0.4f, 0)});
      p.push_back({Mesh::Cone(2.0f, 2.4f, 10, colours[i]), spots[i] + glm::vec3(0, -3.6f, 0), {0, 0, 180}});
      for (float dx : {-0.45f, 0.45f})
        for (float dz : {-0.45f, 0.45f})
          p.push_back({Mesh::Box({0.07f, 2.0f, 0.07f}, rope), spots[i] + glm::vec3(dx, -5.6f, dz)});
      p.push_back(
          {Mesh::Box({1.1f, 0.9f, 1.1f}, {0.6f, 0.42f, 0.26f, 1}), spots[i] + glm::vec3(0, -7.0f, 0)});
    }
    return Assemble(p);
  }();
  MeshObject(parent, "Balloons", balloons, Materials().nature);
}

SceneObject& BuildDistrictHighlight(Transform& parent, int cells, glm::vec4 color) {
  const float half = cells * kCellStep / 2 + 1.0f;
  std::vector<MeshPart> p;
  for (int side = 0; side < 4; ++side) {
    glm::vec3 at = side == 0   ? glm::vec3(0, 1.5f, half)
                   : side == 1 ? glm::vec3(0, 1.5f, -half)
                   : side == 2 ? glm::vec3(half, 1.5f, 0)
                               : glm::vec3(-half, 1.5f, 0);
    p.push_back({Mesh::Box({half * 2, 3, 0.1f}), at, {0, side >= 2 ? 90.0f : 0.0f, 0}});
  }
  SceneObject& o = MeshObject(parent, "Highlight", Assemble(p), towers::GlowMaterial(color));
  return o;
}

}  // namespace ostrel::city
