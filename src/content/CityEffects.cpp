/*
 * Builds the prefabs for the city's ground markers and for two particle effects. Each prefab wraps
 * a function that creates a fresh object tree, while meshes and materials sit in statics that the
 * instances share. The roots live in a turned and scaled cell space, so the visuals undo both and
 * are laid out in world units. The effects register their moving children with an EffectBurst,
 * whose settings decide looping, drag and gravity.
 */
#include "content/CityEffects.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/CityLayout.h"
#include "content/CityShapes.h"
#include "content/EffectBurst.h"
#include "content/TouchDownPuff.h"
#include "content/TowerModels.h"
#include "platform/MeshRenderer.h"

namespace ostrel::city {

namespace {

using towers::Assemble;
using towers::MeshPart;

std::shared_ptr<Material> UnlitWhite() {
  static auto m = [] {
    auto mat = Material::Create("Unlit", "MarkerSymbol");
    mat->SetFloat("_Fog", 0);
    return mat;
  }();
  return m;
}

// Index must be 0 to 3. The first call for an index makes its material and later calls return the
// same one, so a change to it shows on the markers and the confetti alike.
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
  SceneObject& v = SceneObject::Create("Visual", &parent.transform());
  v.transform().SetLocalEulerAngles({-90, 0, 0});
  // Parent scale times its inverse gives 1, so offsets and sizes below this child count in world
  // units.
  v.transform().SetLocalScale(glm::vec3(1.0f / parentScale));
  return v;
}

void AddPiece(EffectBurst& burst, Transform& t, glm::vec3 velocity, float size) {
  EffectBurst::Piece piece;
  piece.transform = &t;
  piece.velocity = velocity;
  piece.size = size;
  burst.pieces.push_back(piece);
}

}  // namespace

Prefab MarkerTemplate(int index) {
  std::string name = "Marker" + std::to_string(index + 1);
  return Prefab(name, [name, index]() -> SceneObject& {
    static std::array<std::shared_ptr<const Mesh>, 4> meshes;
    // Built when the first marker of this index is created, then reused by later ones.
    if (!meshes[index]) {
      std::vector<MeshPart> tile, symbol;
      tile.push_back({Mesh::Plane({5.0f, 5.0f}), {0, 0.09f, 0}});
      for (int side = 0; side < 4; ++side)
        tile.push_back({Mesh::Box({5.2f, 0.14f, 0.3f}), {0, 0.1f, 2.45f}, {0, side * 90.0f, 0}});
      // Turns each strip's position along with its angle, so the four frame the tile: side 1 moves
      // from (0, 0.1, 2.45) to (2.45, 0.1, 0). Without this they would all share one centre.
      for (auto& part : tile)
        part.position = glm::vec3(glm::mat4_cast(EulerToQuat(part.euler)) * glm::vec4(part.position, 1));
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
    // The order follows the combined parts: tile first, see-through, then the symbol in white.
    r.SetMaterials({Glow(index), UnlitWhite()});
    return root;
  });
}

// The effects' meshes and materials are made with their templates, so the first placement builds
// none.
Prefab PerfectEffectTemplate() {
  // These are statics because the function below runs after this one has returned, and it reads
  // them without capturing.
  static auto beam = std::make_shared<const Mesh>(Mesh::Cylinder(1.5f, 16, 14, glm::vec4(1), true));
  static auto spark = std::make_shared<const Mesh>(Mesh::Sphere(0.22f, 6, 3));
  static auto beamMaterial = BeamMaterial();
  static auto sparkMaterial = GoldGlow();
  return Prefab("PerfectEffect", []() -> SceneObject& {
    SceneObject& root = SceneObject::Create("PerfectEffect");
    // The city places this in cell space at 64 times its size; draw in world units inside.
    SceneObject& v = WorldFrame(root, 64 * kCellScale);
    MeshObject(v.transform(), "Beam", beam, beamMaterial, {0, 5, 0});
    auto& burst = v.AddComponent<EffectBurst>();
    // Repeats every 1.8 seconds and does not ask to be destroyed, so whoever places it has to
    // remove it.
    burst.loop = true;
    burst.duration = 1.8f;
    burst.drag = 0.4f;
    burst.growShare = 0.3f;
    for (int i = 0; i < 12; ++i) {
      // Twelve steps of 0.5236 radians, 30 degrees each, close the circle.
      const float a = i * 0.5236f;
      SceneObject& s = MeshObject(v.transform(), "Spark" + std::to_string(i), spark, sparkMaterial);
      AddPiece(burst, s.transform(), {std::cos(a) * 1.6f, 3.5f + Hash(i) * 3, std::sin(a) * 1.6f},
               1.2f + Hash(i + 40));
    }
    return root;
  });
}

Prefab PlaceEffectTemplate() {
  static auto puff = std::make_shared<const Mesh>(Mesh::Sphere(0.6f, 7, 4, {0.97f, 0.95f, 0.9f, 1}));
  static auto bit = std::make_shared<const Mesh>(Mesh::Box({0.35f, 0.08f, 0.22f}));
  return Prefab("PlaceEffect", []() -> SceneObject& {
    SceneObject& root = SceneObject::Create("PlaceEffect");
    SceneObject& v = WorldFrame(root, kCellScale);
    auto& burst = v.AddComponent<EffectBurst>();
    burst.duration = 1.4f;
    burst.drag = 2.2f;
    burst.destroyWhenDone = true;
    // The burst starts switched off and is handed to the component on the root, which itself stays
    // active.
    v.SetActive(false);
    root.AddComponent<TouchDownPuff>().puff = &v;
    for (int i = 0; i < 10; ++i) {
      const float a = i * 0.6283f;
      SceneObject& p = MeshObject(v.transform(), "Puff" + std::to_string(i), puff, towers::PuffMaterial());
      AddPiece(burst, p.transform(), {std::cos(a) * 9, 0.6f, std::sin(a) * 9}, 2.0f + Hash(i) * 0.8f);
    }
    for (int i = 0; i < 14; ++i) {
      const float a = i * 0.4488f;
      // Colours repeat 0 to 3, so of 14 pieces the first two colours get four each and the others
      // three.
      SceneObject& p = MeshObject(v.transform(), "Confetti" + std::to_string(i), bit, Glow(i % 4));
      AddPiece(burst, p.transform(), {std::cos(a) * 4, 7 + Hash(i + 9) * 5, std::sin(a) * 4}, 1.0f);
    }
    burst.gravity = 9;
    return root;
  });
}

}  // namespace ostrel::city
