/*
 * Builds the city's models out of coloured primitives and wraps some of them as prefabs. Small
 * helpers gather boxes, cones and cylinders into part lists, which Assemble or Mesh::Combine turn
 * into a single mesh. The island's meshes, the towers, the markers and the effect shapes are kept
 * in statics, so a later call makes new scene objects round the same mesh; a district's ground and
 * highlight depend on their arguments and are built anew. The prefabs are placed in cell space and
 * undo its turn and scale, while the Build functions work directly in their parent's space.
 */
#include "content/CityModels.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "city/FloorMode.h"
#include "content/EffectBurst.h"
#include "content/TowerModels.h"

namespace ostrel::city {

namespace {

using towers::Assemble;
using towers::FloorKind;
using towers::MeshPart;

constexpr glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kScaffold{0.98f, 0.74f, 0.16f, 1};
// Marker and symbol colours follow the towers' own colours (types 1 to 4: red, blue, green, yellow).
constexpr std::array<glm::vec4, 4> kTypeGlow{{{0.95f, 0.3f, 0.26f, 0.8f},
                                              {0.22f, 0.5f, 0.98f, 0.8f},
                                              {0.22f, 0.8f, 0.32f, 0.8f},
                                              {1.0f, 0.76f, 0.1f, 0.85f}}};

// Scale acts first, then the turn, then the move, so `at` is neither scaled nor turned.
glm::mat4 Placed(glm::vec3 at, glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
  return glm::translate(glm::mat4(1), at) * glm::mat4_cast(EulerToQuat(euler)) *
         glm::scale(glm::mat4(1), scale);
}

// The symbol of a tower colour, lying flat in the xz plane (seen from above), radius about `size`.
void FlatSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color) {
  switch (colorType) {
    case 2:  // blue: a diamond
      // The square's half diagonal is about 0.78 of `size` (1.1 x 0.707 / 2 x 2), a little inside
      // the triangles' corners.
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

// The same symbol standing upright, facing -z (the camera side of a tower).
void FrontSymbol(std::vector<MeshPart>& parts, int colorType, glm::vec3 at, float size, glm::vec4 color,
                 glm::vec4 plate) {
  // The symbol is first laid flat round the origin, then each of its parts is stood up. The plate
  // spans z -0.01 to 0.09 from `at` and the symbol -0.10 to -0.02, so the symbol stays in front by
  // 0.01 and their faces never share a plane.
  std::vector<MeshPart> flat;
  parts.push_back({Mesh::Cylinder(size * 1.25f, 0.1f, 24, plate), at + glm::vec3(0, 0, 0.04f), {-90, 0, 0}});
  FlatSymbol(flat, colorType, glm::vec3(0), size, color);
  for (auto& p : flat) {
    p.position = at + glm::vec3(0, 0, -0.06f);
    // Tipping by -90 round x points the symbol's upper side to -z, so its turn round y becomes a
    // turn round z with the sign reversed. Without it the star's two triangles would coincide. The
    // position can be overwritten because FlatSymbol puts all its parts at one point.
    p.euler = glm::vec3(-90, 0, 0) + glm::vec3(0, 0, -p.euler.y);
    parts.push_back(std::move(p));
  }
}

// Floors the city towers of each colour show, so the colours also differ in height.
int VisibleFloors(int colorType) {
  static constexpr int kFloors[4] = {6, 4, 4, 5};
  // Types outside 1 to 4 are clamped: 0 gets the 6 floors of type 1, and 9 the 5 floors of type 4.
  return kFloors[std::clamp(colorType, 1, 4) - 1];
}

// Stacks floors from the ground up, adds the emblem and the model's extras, then shrinks the whole
// to city size. Models 1 to 4 come out at exactly VisibleFloors: type 1, model 4 is a ground
// floor, 3 middles, a gallery and a roof, 6 in all. Model 0 stops two floors short, with 4 for
// type 1 and 2 for type 2.
std::shared_ptr<const Mesh> BuildTower(int colorType, int model) {
  const float H = towers::kFloorHeight;
  const float D = towers::kFloorDepth;
  const float W = towers::kFloorWidth;
  const towers::Palette& palette = towers::TowerPalette(colorType);
  std::vector<FloorKind> floors = {FloorKind::Ground};
  const int middles = model == 0 ? std::max(1, VisibleFloors(colorType) - 3)
                                 : VisibleFloors(colorType) - (model == 4 ? 3 : 2);
  for (int i = 0; i < middles; ++i) floors.push_back(i % 2 ? FloorKind::MiddleB : FloorKind::MiddleA);
  switch (model) {
    case 0:
      break;
    case 1:
      floors.push_back(FloorKind::MiddleA);
      break;
    case 2:
      floors.push_back(FloorKind::PlainRoof);
      break;
    case 3:
      floors.push_back(FloorKind::BestRoof);
      break;
    default:
      floors.push_back(FloorKind::Gallery);
      floors.push_back(FloorKind::BestRoof);
      break;
  }
  std::vector<Mesh::Part> body, glow;
  for (size_t i = 0; i < floors.size(); ++i) {
    const towers::FloorModel& f = towers::Floor(colorType, floors[i]);
    // Floor i is centred half a floor above its base, at 0.5 H, 1.5 H and so on. Body and windows
    // take the same matrix, or the panes would leave their walls.
    const glm::mat4 m = Placed({0, (i + 0.5f) * H, 0});
    body.push_back({f.body.get(), m});
    glow.push_back({f.windows.get(), m});
  }
  std::vector<MeshPart> extra;
  // A big emblem on the second floor: the colour is never the only sign of the type.
  FrontSymbol(extra, colorType, {0, 1.5f * H + 0.1f, -D / 2 - 0.16f}, 0.85f, palette.bodyDark, kWhite);
  // Height before the shrink; all the extras below are measured in the same unshrunk units.
  const float top = floors.size() * H;
  if (model == 0) {
    // Scaffolding and a small crane: this tower was never finished.
    for (float x : {-W / 2 - 0.25f, W / 2 + 0.25f})
      for (float z : {-D / 2 - 0.25f, D / 2 + 0.25f})
        extra.push_back({Mesh::Box({0.14f, top + 1.6f, 0.14f}, kScaffold), {x, (top + 1.6f) / 2, z}});
    // Rails run along the front and back only. Their length W + 0.64 ends flush with the outer
    // faces of the posts: 2 x (0.25 + 0.07) beyond the walls.
    for (float y : {top - 1.2f, top + 0.2f, top + 1.4f}) {
      extra.push_back({Mesh::Box({W + 0.64f, 0.12f, 0.12f}, kScaffold), {0, y, -D / 2 - 0.25f}});
      extra.push_back({Mesh::Box({W + 0.64f, 0.12f, 0.12f}, kScaffold), {0, y, D / 2 + 0.25f}});
    }
    // The mast stands on the top floor and rises 3.2 above it, and the arm crosses it near its
    // upper end. The cable's upper end, at top + 3.05, is hidden inside the arm, whose underside
    // is at top + 2.97.
    extra.push_back({Mesh::Box({0.3f, 3.2f, 0.3f}, kScaffold), {W / 2 - 0.4f, top + 1.6f, 0.6f}});
    extra.push_back({Mesh::Box({4.2f, 0.26f, 0.26f}, kScaffold), {W / 2 - 1.4f, top + 3.1f, 0.6f}});
    // This x is fixed while mast and arm follow W, so a change of the floor width has to keep the
    // cable under the arm.
    extra.push_back({Mesh::Box({0.05f, 1.4f, 0.05f}, {0.3f, 0.3f, 0.3f, 1}), {-0.6f, top + 2.35f, 0.6f}});
  }
  if (model == 2) {
    // Three golden stars over the roof edge.
    for (int s = 0; s < 3; ++s) {
      std::vector<MeshPart> star;
      FlatSymbol(star, 4, glm::vec3(0), 0.35f, kGold);
      for (auto& p : star) {
        // The stars sit at x -0.9, 0 and 0.9 with the middle one 0.25 higher, and are stood up as
        // in FrontSymbol but without a plate.
        p.position = {(s - 1) * 0.9f, top + 0.45f + (s == 1 ? 0.25f : 0), -D / 2 - 0.2f};
        p.euler = glm::vec3(-90, 0, 0) + glm::vec3(0, 0, -p.euler.y);
        extra.push_back(std::move(p));
      }
    }
  }
  // The part list holds only a bare pointer, so this mesh has to stay in a named variable until
  // Combine has read it.
  auto extraMesh = Assemble(extra);
  body.push_back({extraMesh.get(), glm::mat4(1)});
  Mesh bodyMesh = Mesh::Combine(body);
  Mesh glowMesh = Mesh::Combine(glow);
  // The scaling is about the origin, the middle of the tower's foot, so the tower shrinks towards
  // the ground and stays standing on it.
  const glm::mat4 shrink = glm::scale(glm::mat4(1), glm::vec3(kTowerScale));
  const Mesh::Part both[2] = {{&bodyMesh, shrink}, {&glowMesh, shrink}};
  // Body first, windows second, kept apart rather than merged: the material lists in TowerTemplate
  // follow this order, and swapping the two here would put the window material on the walls.
  return std::make_shared<const Mesh>(Mesh::Combine(both, false));
}

// Each pair of colour and model is built at its first request and then kept for the rest of the
// run, so towers of one kind share a single mesh.
std::shared_ptr<const Mesh> TowerMesh(int colorType, int model) {
  static std::map<std::pair<int, int>, std::shared_ptr<const Mesh>> cache;
  auto key = std::make_pair(colorType, model);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache.emplace(key, BuildTower(colorType, model)).first->second;
}

std::shared_ptr<Material> UnlitWhite() {
  static auto m = [] {
    auto mat = Material::Create("Unlit", "MarkerSymbol");
    mat->SetFloat("_Fog", 0);
    return mat;
  }();
  return m;
}

// `index` must be 0 to 3, one less than the tower type. The materials are shared by the markers
// and the confetti of PlaceEffectTemplate, so a changed colour shows in both.
std::shared_ptr<Material> Glow(int index) {
  static std::array<std::shared_ptr<Material>, 4> mats;
  if (!mats[index]) {
    // Plain see-through colour: a glow would vanish on the light ground.
    auto m = Material::Create("Unlit", "Marker" + std::to_string(index + 1));
    m->SetRenderQueue(RenderQueue::Transparent);
    m->SetColor(kTypeGlow[index]);
    m->SetFloat("_Fog", 0);
    mats[index] = m;
  }
  return mats[index];
}

std::shared_ptr<Material> GoldGlow() {
  static auto m = towers::GlowMaterial({1.0f, 0.75f, 0.25f, 0.5f});
  return m;
}

// A faint golden column; blended rather than added, so it stays gold against a bright sky.
std::shared_ptr<Material> BeamMaterial() {
  static auto m = [] {
    auto mat = Material::Create("Unlit", "PerfectBeam");
    mat->SetRenderQueue(RenderQueue::Transparent);
    mat->SetColor({1.0f, 0.82f, 0.3f, 0.22f});
    mat->SetFloat("_Fog", 0);
    return mat;
  }();
  return m;
}

// A child whose own space is the world's (unturned, unscaled) under a cell-space parent of
// scale `parentScale`.
SceneObject& WorldFrame(SceneObject& parent, float parentScale) {
  // The turn of -90 cancels the cell's 90 round x, and the scale is the inverse of the parent's: 9
  // under a scale of 1/9. This holds only while the parent itself adds no turn of its own.
  SceneObject& v = SceneObject::Create("Visual", &parent.transform());
  v.transform().SetLocalEulerAngles({-90, 0, 0});
  v.transform().SetLocalScale(glm::vec3(1.0f / parentScale));
  return v;
}

// The foot is at y 0 and the parts overlap so that no gap shows: the trunk ends at 0.4 of the
// height and the lower leaves begin at 0.325. The upper cone reaches 1.075 of the height, so a
// tree of 3 is really 3.2 tall.
Mesh Tree(float height, glm::vec4 leaves) {
  std::vector<MeshPart> p;
  p.push_back({Mesh::Cylinder(0.35f, height * 0.4f, 6, {0.5f, 0.33f, 0.2f, 1}), {0, height * 0.2f, 0}});
  p.push_back({Mesh::Cone(height * 0.32f, height * 0.55f, 7, leaves), {0, height * 0.6f, 0}});
  p.push_back({Mesh::Cone(height * 0.24f, height * 0.45f, 7, leaves * glm::vec4(1.1f, 1.1f, 1.1f, 1)),
               {0, height * 0.85f, 0}});
  return Mesh(*Assemble(p));
}

Mesh House(glm::vec4 wall, glm::vec4 roof) {
  std::vector<MeshPart> p;
  p.push_back({Mesh::Box({2.2f, 1.6f, 2.0f}, wall), {0, 0.8f, 0}});
  // The turn of 45 degrees lines the four-sided cone's flat sides up with the walls. It starts at
  // 1.6, exactly where the walls end.
  p.push_back({Mesh::Cone(1.75f, 1.2f, 4, roof), {0, 2.2f, 0}, {0, 45, 0}, {1, 1, 0.85f}});
  // Door and window make -z the house's front. They reach 0.05 out of the wall and 0.01 into it,
  // so no gap opens behind them.
  p.push_back({Mesh::Box({0.5f, 0.9f, 0.06f}, {0.45f, 0.3f, 0.22f, 1}), {0, 0.45f, -1.02f}});
  p.push_back({Mesh::Box({0.5f, 0.45f, 0.06f}, {1.0f, 0.86f, 0.5f, 1}), {0.65f, 1.05f, -1.02f}});
  return Mesh(*Assemble(p));
}

// The burst moves only what is listed in its pieces. The callers pass children of the burst's own
// object, so pieces and burst belong to one tree.
void AddPiece(EffectBurst& burst, Transform& t, glm::vec3 velocity, float size) {
  EffectBurst::Piece piece;
  piece.transform = &t;
  piece.velocity = velocity;
  piece.size = size;
  burst.pieces.push_back(piece);
}

SceneObject& MeshObject(Transform& parent, std::string name, std::shared_ptr<const Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 at = glm::vec3(0)) {
  SceneObject& o = SceneObject::Create(std::move(name), &parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// A fixed pseudo-random stream, so the island looks the same every run.
float Hash(int i) {
  // The result runs from 0 to 1, both ends included, and Hash(0) is exactly 0. Unsigned overflow
  // wraps by the language's rules, so the values are the same on each platform. Callers add
  // offsets such as 100 or 200 to i to draw unrelated values for the same item.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffff) / 65535.0f;
}

}  // namespace

// The set is returned as a changeable reference to a single instance, so a property set through it
// reaches all the objects wearing that material.
CityMaterials& Materials() {
  static CityMaterials m = [] {
    CityMaterials c;
    for (int d = 1; d <= 5; ++d) {
      auto mat = Material::Create("Lit", "District" + std::to_string(d));
      // The open look; districts 2 and 3 get theirs from their lock state at start.
      mat->SetFloat("_saturation", 1);
      mat->SetFloat("_value", 1.3f);
      c.district.push_back(mat);
    }
    c.land = Material::Create("Lit", "Land");
    c.sea = Material::Create("Lit", "Sea");
    c.sea->SetFloat("_Emission", 0.15f);
    c.shore = Material::Create("Lit", "Shore");
    c.road = Material::Create("Lit", "Road");
    c.nature = Material::Create("Lit", "Nature");
    // These start in full white, so the meshes' own colours show until "_Color" is changed. The
    // emission is only set when above 0, which leaves the body at the shader's default.
    auto fading = [](const char* name, float emission) {
      auto mat = Material::Create("Lit", name);
      mat->SetColor("_Color", glm::vec4(1));
      if (emission > 0) mat->SetFloat("_Emission", emission);
      return mat;
    };
    c.fadeBody = fading("TowerFade", 0);
    c.fadeWindows = fading("TowerFadeWindows", 0.85f);
    return c;
  }();
  return m;
}

Prefab TowerTemplate(int colorType, int model) {
  std::string name = "Tower" + std::to_string(colorType) + "-" + std::to_string(model);
  // Name and numbers are captured by value because the builder can run after this function has
  // returned.
  return Prefab(name, [name, colorType, model]() -> SceneObject& {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<MeshRenderer>(TowerMesh(colorType, model), towers::SurfaceMaterial());
    FloorMode& mode = o.AddComponent<FloorMode>();
    // Both lists are in the mesh's order, body then windows. The fading pair is shared by all
    // towers, so a change of its "_Color" shows on each tower wearing it at that moment.
    mode.MatNormal = {towers::SurfaceMaterial(), towers::WindowMaterial()};
    mode.MatAlpha = {Materials().fadeBody, Materials().fadeWindows};
    return o;
  });
}

Prefab MarkerTemplate(int index) {
  std::string name = "Marker" + std::to_string(index + 1);
  return Prefab(name, [name, index]() -> SceneObject& {
    static std::array<std::shared_ptr<const Mesh>, 4> meshes;
    if (!meshes[index]) {
      std::vector<MeshPart> tile, symbol;
      tile.push_back({Mesh::Plane({5.0f, 5.0f}), {0, 0.09f, 0}});
      for (int side = 0; side < 4; ++side)
        tile.push_back({Mesh::Box({5.2f, 0.14f, 0.3f}), {0, 0.1f, 2.45f}, {0, side * 90.0f, 0}});
      // A part's turn acts about its own centre, so the position has to be turned as well, or all
      // four border strips would lie on the same side. Side 1 moves from (0, 0.1, 2.45) to (2.45,
      // 0.1, 0); the plane has no turn and stays put.
      for (auto& part : tile)
        part.position = glm::vec3(glm::mat4_cast(EulerToQuat(part.euler)) * glm::vec4(part.position, 1));
      // The symbol spans y 0.12 to 0.20, clear above the tile's surface at 0.09.
      FlatSymbol(symbol, index + 1, {0, 0.16f, 0}, 1.3f, kWhite);
      Mesh a = Mesh(*Assemble(tile)), b = Mesh(*Assemble(symbol));
      const Mesh::Part both[2] = {{&a}, {&b}};
      meshes[index] = std::make_shared<const Mesh>(Mesh::Combine(both, false));
    }
    SceneObject& root = SceneObject::Create(name);
    // Undo the cell's turn and scale: the tile lies flat on the ground in world units.
    root.transform().SetLocalEulerAngles({-90, 0, 0});
    root.transform().SetLocalScale(glm::vec3(1.0f / kCellScale));
    auto& r = root.AddComponent<MeshRenderer>(meshes[index], Glow(index));
    // The order matches the mesh: the tile takes the coloured material, the symbol the white one.
    r.SetMaterials({Glow(index), UnlitWhite()});
    return root;
  });
}

Prefab PerfectEffectTemplate() {
  return Prefab("PerfectEffect", []() -> SceneObject& {
    static auto beam = std::make_shared<const Mesh>(Mesh::Cylinder(1.5f, 16, 14, glm::vec4(1), true));
    static auto spark = std::make_shared<const Mesh>(Mesh::Sphere(0.22f, 6, 3));
    SceneObject& root = SceneObject::Create("PerfectEffect");
    // The city places this in cell space at 64 times its size; draw in world units inside.
    SceneObject& v = WorldFrame(root, 64 * kCellScale);
    // The column is 16 tall and centred at 5, so it runs from -3 to 13 and its lower end is hidden
    // in the ground. It is not one of the burst's pieces, so the burst does not move it.
    MeshObject(v.transform(), "Beam", beam, BeamMaterial(), {0, 5, 0});
    auto& burst = v.AddComponent<EffectBurst>();
    burst.loop = true;
    burst.duration = 1.8f;
    burst.drag = 0.4f;
    burst.growShare = 0.3f;
    for (int i = 0; i < 12; ++i) {
      // Twelve steps of 30 degrees make a full ring. Each spark starts at the middle and leaves at
      // 1.6 outwards and 3.5 to 6.5 upwards.
      const float a = i * 0.5236f;
      SceneObject& s = MeshObject(v.transform(), "Spark" + std::to_string(i), spark, GoldGlow());
      AddPiece(burst, s.transform(), {std::cos(a) * 1.6f, 3.5f + Hash(i) * 3, std::sin(a) * 1.6f},
               1.2f + Hash(i + 40));
    }
    return root;
  });
}

Prefab PlaceEffectTemplate() {
  return Prefab("PlaceEffect", []() -> SceneObject& {
    static auto puff = std::make_shared<const Mesh>(Mesh::Sphere(0.6f, 7, 4, {0.97f, 0.95f, 0.9f, 1}));
    static auto bit = std::make_shared<const Mesh>(Mesh::Box({0.35f, 0.08f, 0.22f}));
    SceneObject& root = SceneObject::Create("PlaceEffect");
    SceneObject& v = WorldFrame(root, kCellScale);
    auto& burst = v.AddComponent<EffectBurst>();
    burst.duration = 1.4f;
    burst.drag = 2.2f;
    for (int i = 0; i < 10; ++i) {
      // Ten steps of 36 degrees: the puffs spread almost flat along the ground, while the confetti
      // below goes mostly up, at 7 to 12 against 4 outwards.
      const float a = i * 0.6283f;
      SceneObject& p = MeshObject(v.transform(), "Puff" + std::to_string(i), puff, towers::PuffMaterial());
      AddPiece(burst, p.transform(), {std::cos(a) * 6, 0.6f, std::sin(a) * 6}, 1.3f + Hash(i) * 0.6f);
    }
    for (int i = 0; i < 14; ++i) {
      const float a = i * 0.4488f;
      SceneObject& p = MeshObject(v.transform(), "Confetti" + std::to_string(i), bit, Glow(i % 4));
      AddPiece(burst, p.transform(), {std::cos(a) * 4, 7 + Hash(i + 9) * 5, std::sin(a) * 4}, 1.0f);
    }
    burst.gravity = 9;
    return root;
  });
}

// The layers overlap in plan, so their upper faces must differ in height: sea -1.3, shallows
// -1.15, shore -0.15, land 0. Roads, trees and houses count on the land's surface being at 0. The
// layers round the land share its centre at z 8 and its squash of 0.86, which keeps their rims
// parallel.
void BuildIsland(Transform& parent) {
  CityMaterials& m = Materials();
  static auto sea = std::make_shared<const Mesh>(Mesh::Plane({900, 900}, {6, 6}, {0.28f, 0.62f, 0.86f, 1}));
  static auto shore = std::make_shared<const Mesh>(Mesh::Cylinder(96, 2.0f, 28, {0.96f, 0.88f, 0.64f, 1}));
  static auto land = std::make_shared<const Mesh>(Mesh::Cylinder(90, 2.2f, 28, {0.55f, 0.8f, 0.42f, 1}));
  static auto shallows = std::make_shared<const Mesh>(Mesh::Cylinder(104, 0.2f, 28, {0.42f, 0.8f, 0.9f, 1}));
  MeshObject(parent, "Sea", sea, m.sea, {0, -1.3f, 0});
  MeshObject(parent, "Shallows", shallows, m.sea, {0, -1.25f, 8}).transform().SetLocalScale({1, 1, 0.86f});
  MeshObject(parent, "Shore", shore, m.shore, {0, -1.15f, 8}).transform().SetLocalScale({1, 1, 0.86f});
  MeshObject(parent, "Land", land, m.land, {0, -1.1f, 8}).transform().SetLocalScale({1, 1, 0.86f});

  // Roads between the districts, with a round plaza in the middle.
  static auto road = [] {
    std::vector<MeshPart> p;
    const glm::vec4 asphalt{0.58f, 0.6f, 0.66f, 1};
    const glm::vec4 line{0.98f, 0.96f, 0.86f, 1};
    // Takes two ends as (x, z). The yaw is measured from +z, the box's long axis: from (-30, -6)
    // to (26, -6) gives length 56, yaw 90 and centre (-2, -6). The line's top is 0.02 above the
    // asphalt so that it stays visible.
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
      // The trees stand on an oval band 70 to 84 from the centre, inside the land's radius of 90,
      // with the same centre and squash as the land.
      const float a = Hash(i) * 6.2832f;
      const float r = 70 + Hash(i + 100) * 14;
      glm::vec3 at{std::cos(a) * r, 0, 8 + std::sin(a) * r * 0.86f};
      p.push_back({Tree(3 + Hash(i + 200) * 3, greens[i % 3]), at, {0, Hash(i + 300) * 360, 0}});
    }
    for (int i = 0; i < 12; ++i) {
      const float a = Hash(i + 500) * 6.2832f;
      // 93 lies between the land's edge at 90 and the shore's at 96, and 80 is that radius
      // squashed by 0.86, so the rocks sit on the beach, partly sunk.
      glm::vec3 at{std::cos(a) * 93, -0.6f, 8 + std::sin(a) * 80};
      p.push_back({Mesh::Sphere(1.5f + Hash(i + 600) * 1.5f, 6, 3, {0.62f, 0.6f, 0.58f, 1}),
                   at,
                   {0, 0, 0},
                   {1, 0.6f, 1}});
    }
    // None on the stacking plots in front of the districts.
    const glm::vec2 inland[] = {{-10, -20}, {10, -22},  {-18, 4},  {18, 4},   {0, 50},   {-6, 58},
                                {8, 56},    {-62, -10}, {62, -12}, {-8, -30}, {-66, 18}, {68, 24}};
    // The count must match the list of places above.
    for (int i = 0; i < 12; ++i)
      p.push_back({Tree(3.2f + Hash(i + 700) * 2, greens[i % 3]), {inland[i].x, 0, inland[i].y}});
    return Assemble(p);
  }();
  MeshObject(parent, "Nature", nature, m.nature);
}

// The mask is read as a square, so each row needs at least as many entries as there are rows.
// `district` must be 1 to 5: the plate colour wraps round, but the material's index does not.
void BuildDistrictGround(Transform& parent, const std::vector<std::vector<int>>& mask, int district) {
  const int n = static_cast<int>(mask.size());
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
      // Cells are centred on the parent, with row 0 at the largest z: for n = 3, row 0, column 0
      // lies at (-6, 6). The slab is sunk 0.03 into the plate, whose top is at 0.15.
      glm::vec3 at{(j - (n - 1) / 2.0f) * kCellStep, 0.17f, -(i - (n - 1) / 2.0f) * kCellStep};
      p.push_back({Mesh::BevelledBox({kCellStep - 0.7f, 0.1f, kCellStep - 0.7f}, 0.05f,
                                     glm::min(plate * glm::vec4(1.15f, 1.15f, 1.15f, 1), glm::vec4(1))),
                   at});
    }
  // Little houses outside the grid's edges.
  const glm::vec4 walls[3] = {{0.77f, 0.73f, 0.66f, 1}, {0.73f, 0.69f, 0.75f, 1}, {0.69f, 0.75f, 0.7f, 1}};
  const glm::vec4 roofs[3] = {{0.66f, 0.32f, 0.25f, 1}, {0.31f, 0.42f, 0.62f, 1}, {0.38f, 0.54f, 0.31f, 1}};
  // Even k puts a house beyond the +z edge, odd k beyond the -x edge; n = 5 gives three and two.
  // The turns point their doors away from the grid, and at 3.2 from its edge they stand clear of
  // the plate, which ends at 1.5.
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

void BuildBoats(Transform& parent) {
  static auto boats = [] {
    std::vector<MeshPart> p;
    const glm::vec4 sails[3] = {{1, 1, 1, 1}, {1, 0.5f, 0.4f, 1}, {1, 0.85f, 0.35f, 1}};
    const glm::vec3 spots[] = {{-70, 0, -82}, {60, 0, -88}, {112, 0, 10}, {-116, 0, 30}, {10, 0, -104}};
    for (int i = 0; i < 5; ++i) {
      const glm::vec3 at = spots[i] + glm::vec3(0, -1.2f, 0);
      const float yaw = Hash(i + 900) * 360;
      std::vector<MeshPart> boat;
      boat.push_back({Mesh::BevelledBox({2.2f, 0.9f, 5.5f}, 0.35f, {0.55f, 0.33f, 0.22f, 1}), {0, 0.3f, 0}});
      boat.push_back({Mesh::Cylinder(0.1f, 5, 6, {0.9f, 0.9f, 0.85f, 1}), {0, 3, 0}});
      // Squashing a three-sided cone to 0.15 in x makes a thin triangular sail.
      boat.push_back({Mesh::Cone(1.8f, 4.2f, 3, sails[i % 3]), {0, 3.3f, 0.9f}, {0, 0, 0}, {0.15f, 1, 1}});
      p.push_back({Mesh(*Assemble(boat)), at, {0, yaw, 0}});
    }
    return Assemble(p);
  }();
  MeshObject(parent, "Boats", boats, Materials().nature);
}

void BuildBalloons(Transform& parent) {
  static auto balloons = [] {
    std::vector<MeshPart> p;
    const glm::vec4 colours[4] = {
        {0.95f, 0.4f, 0.36f, 1}, {0.33f, 0.6f, 0.98f, 1}, {0.4f, 0.82f, 0.46f, 1}, {1.0f, 0.8f, 0.28f, 1}};
    const glm::vec3 spots[] = {{-26, 22, 40}, {24, 30, 52}, {-12, 44, 70}, {34, 14, 34}};
    for (int i = 0; i < 4; ++i) {
      p.push_back({Mesh::Sphere(3.2f, 10, 6, colours[i]), spots[i], {0, 0, 0}, {1, 1.15f, 1}});
      // The half turn points the cone downwards, so it narrows from the envelope towards the
      // basket.
      p.push_back({Mesh::Cone(2.0f, 2.4f, 10, colours[i]), spots[i] + glm::vec3(0, -3.6f, 0), {0, 0, 180}});
      p.push_back(
          {Mesh::Box({1.1f, 0.9f, 1.1f}, {0.6f, 0.42f, 0.26f, 1}), spots[i] + glm::vec3(0, -5.8f, 0)});
    }
    return Assemble(p);
  }();
  MeshObject(parent, "Balloons", balloons, Materials().nature);
}

SceneObject& BuildDistrictHighlight(Transform& parent, int cells, glm::vec4 color) {
  // The wall stands 1 outside the grid: 4 cells give half = 13 and sides 26 long, which meet at
  // the corners. Each side is 3 high and centred at 1.5, so it rises from the parent's y 0.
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
