#include "content/StackingPart.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <map>

#include "content/CitySprites.h"
#include "content/CloudCover.h"
#include "content/EffectBurst.h"
#include "content/TowerModels.h"
#include "content/UiKit.h"
#include "flow/Z_GameManager.h"
#include "platform/Animator.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "stacking/CamerMove.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/NPCModel.h"

// Sections: [Helpers] [Floor templates] [Crane] [Effects] [Crowd] [Ground] [Canvas] [Part]

namespace ostrel {
namespace {
using towers::FloorKind;
using towers::kFloorDepth;
using towers::kFloorHeight;
using towers::kFloorWidth;
using towers::MeshPart;

constexpr glm::vec4 kCraneOrange{1.0f, 0.56f, 0.16f, 1};
constexpr glm::vec4 kCraneDark{0.22f, 0.24f, 0.3f, 1};
constexpr glm::vec4 kSteel{0.62f, 0.66f, 0.72f, 1};
constexpr float kHookDrop = 3.0f;  // pivot to hook block
// The ground floor hangs this far above the ground when a stacking game starts.
constexpr float kStartGap = 1.5f;

// [Helpers] -----------------------------------------------------------------------------------
SceneObject& Child(Transform& parent, const char* name, glm::vec3 at = glm::vec3(0)) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.transform().SetLocalPosition(at);
  return o;
}

MeshRenderer& Model(SceneObject& o, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
  return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// A thin bar from a to b.
MeshPart Bar(glm::vec3 a, glm::vec3 b, float thickness, glm::vec4 color) {
  glm::vec3 d = b - a;
  float len = glm::length(d);
  glm::quat q = glm::rotation(glm::vec3(0, 0, 1), d / std::max(len, 1e-5f));
  return {Mesh::Box({thickness, thickness, len}, color), (a + b) * 0.5f, QuatToEuler(q)};
}

// [Floor templates] ---------------------------------------------------------------------------
const char* KindName(FloorKind kind) {
  switch (kind) {
    case FloorKind::Ground:
      return "Ground Floor";
    case FloorKind::MiddleA:
      return "Middle Floor A";
    case FloorKind::MiddleB:
      return "Middle Floor B";
    case FloorKind::Gallery:
      return "Gallery Floor";
    case FloorKind::PlainRoof:
      return "Roof";
    case FloorKind::BestRoof:
      return "Best Roof";
  }
  return "Floor";
}

const char* ColorName(int colorType) {
  switch (colorType) {
    case 2:
      return "Blue";
    case 3:
      return "Green";
    case 4:
      return "Yellow";
    default:
      return "Red";
  }
}

// The slings from the floor's top corners up to the crane's hook, and a faint drop guide.
std::shared_ptr<const Mesh> SlingMesh(float apexHeight) {
  std::vector<MeshPart> parts;
  const float top = kFloorHeight / 2;
  glm::vec3 apex{0, top + apexHeight, 0};
  for (float x : {-1.6f, 1.6f})
    for (float z : {-1.2f, 1.2f}) parts.push_back(Bar({x, top, z}, apex, 0.045f, kCraneDark));
  return towers::Assemble(parts);
}

std::shared_ptr<const Mesh> GuideMesh() {
  static auto mesh =
      towers::Assemble({{Mesh::Box({0.06f, 9, 0.06f}, glm::vec4(1)), {0, -kFloorHeight / 2 - 4.6f, 0}}});
  return mesh;
}

std::shared_ptr<Material> GuideMaterial() {
  static auto m = [] {
    auto mat = Material::Create("Unlit", "Drop guide");
    mat->SetRenderQueue(RenderQueue::Transparent);
    // Bright enough to read against the sky and the city alike.
    mat->SetColor({1, 1, 1, 0.6f});
    return mat;
  }();
  return m;
}

Prefab FloorTemplate(int colorType, FloorKind kind) {
  std::string name = std::string(ColorName(colorType)) + " " + KindName(kind);
  return Prefab(name, [name, colorType, kind]() -> SceneObject& {
    SceneObject& root = SceneObject::Create(name);
    root.SetTag("Floor");
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = 1;
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = root.AddComponent<BoxCollider>();
    box.size = {kFloorWidth, kFloorHeight, kFloorDepth};
    auto& floor = root.AddComponent<Floor>();
    floor._rigidbody = &body;
    floor._collider = &box;

    SceneObject& model = Child(root.transform(), "Model");
    const towers::FloorModel& meshes = towers::Floor(colorType, kind);
    Model(model, meshes.body, towers::SurfaceMaterial());
    Model(Child(model.transform(), "Windows"), meshes.windows, towers::WindowMaterial());

    // Slings reach the hook block from the floor's top; roofs hang lower on the crane.
    const bool roof = kind == FloorKind::PlainRoof || kind == FloorKind::BestRoof;
    SceneObject& line = Child(root.transform(), "Line");
    static auto normalSlings = SlingMesh(4.48f - kFloorHeight / 2 - 0.25f);
    static auto roofSlings = SlingMesh(7.25f - kFloorHeight / 2 - 0.25f);
    Model(line, roof ? roofSlings : normalSlings, towers::SurfaceMaterial());
    Model(Child(line.transform(), "Guide"), GuideMesh(), GuideMaterial());

    floor._info._obj = &root;
    floor._info._lineObj = &line;
    floor._info._modelObj = &model;
    floor._info._topPos = &Child(root.transform(), "TopPos", {0, kFloorHeight / 2, 0}).transform();
    floor._info._endPos = &Child(root.transform(), "EndPos", {0, -kFloorHeight / 2, 0}).transform();
    floor._info._leftPos = &Child(root.transform(), "LeftPos", {-kFloorWidth / 2, 0, 0}).transform();
    floor._info._rightPos = &Child(root.transform(), "RightPos", {kFloorWidth / 2, 0, 0}).transform();
    return root;
  });
}

struct TowerTuning {
  int colorType;
  std::vector<int> stars;
  int bestScoreCondition;
};

FloorPrefab TowerTemplate(const TowerTuning& t) {
  FloorPrefab p;
  p.name = std::string(ColorName(t.colorType)) + " Tower";
  p.normalScore = 20;
  p.bestScore = 50;
  p.bestScoreCondition = t.bestScoreCondition;
  p._starCondition = t.stars;
  p._normalFloor = {FloorTemplate(t.colorType, FloorKind::Ground),
                    FloorTemplate(t.colorType, FloorKind::MiddleA),
                    FloorTemplate(t.colorType, FloorKind::MiddleB)};
  p._galleryFloor = FloorTemplate(t.colorType, FloorKind::Gallery);
  p._topFloor = {FloorTemplate(t.colorType, FloorKind::PlainRoof),
                 FloorTemplate(t.colorType, FloorKind::BestRoof)};
  p._galleryCondition = 3;
  return p;
}

Prefab GoldenGlow() {
  return Prefab("Golden Glow", []() -> SceneObject& {
    SceneObject& glow = SceneObject::Create("Golden Glow");
    // Two shells of the floor's own shape (fitted when the floor is made): a close warm one and a
    // wider faint one, so the glow fades outwards along the floor's outline.
    static auto innerMaterial = towers::GlowMaterial({0.13f, 0.09f, 0.02f, 1});
    static auto outerMaterial = towers::GlowMaterial({0.07f, 0.045f, 0.01f, 1});
    Model(Child(glow.transform(), "Shell 1.04"), nullptr, innerMaterial);
    Model(Child(glow.transform(), "Shell 1.12"), nullptr, outerMaterial);
    Tweens::Scale(glow.transform(), 1.04f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    return glow;
  });
}

// [Crane] -------------------------------------------------------------------------------------
std::shared_ptr<const Mesh> CraneFrameMesh() {
  std::vector<MeshPart> parts;
  // The jib: a lattice girder across the sky, and the mast at its right end.
  const float y0 = 0.75f, y1 = 1.45f, half = 10;
  for (float z : {-0.35f, 0.35f})
    parts.push_back({Mesh::Box({2 * half, 0.12f, 0.12f}, kCraneOrange), {0, y0, z}});
  parts.push_back({Mesh::Box({2 * half, 0.14f, 0.14f}, kCraneOrange), {0, y1, 0}});
  for (float x = -half; x < half; x += 1.0f) {
    parts.push_back(Bar({x, y0, -0.35f}, {x + 0.5f, y1, 0}, 0.07f, kCraneOrange));
    parts.push_back(Bar({x + 0.5f, y1, 0}, {x + 1.0f, y0, 0.35f}, 0.07f, kCraneOrange));
  }
  const float mastX = 7.5f;
  for (float dx : {-0.35f, 0.35f})
    for (float dz : {-0.35f, 0.35f})
      parts.push_back({Mesh::Box({0.14f, 160, 0.14f}, kCraneOrange), {mastX + dx, y1 - 80, dz + 0.8f}});
  for (float y = y1; y > y1 - 160; y -= 1.4f) {
    parts.push_back(Bar({mastX - 0.35f, y, 0.45f}, {mastX + 0.35f, y - 0.7f, 0.45f}, 0.06f, kCraneOrange));
    parts.push_back(
        Bar({mastX + 0.35f, y - 0.7f, 0.45f}, {mastX - 0.35f, y - 1.4f, 0.45f}, 0.06f, kCraneOrange));
  }
  // Counterweight and the operator's cab on the mast.
  parts.push_back({Mesh::BevelledBox({2.2f, 1.2f, 1.2f}, 0.1f, kCraneDark), {half - 0.8f, y0 - 0.4f, 0}});
  parts.push_back(
      {Mesh::BevelledBox({1.3f, 1.1f, 1.1f}, 0.12f, kCraneOrange), {mastX - 1.1f, y0 - 0.6f, 0.6f}});
  parts.push_back(
      {Mesh::Box({0.9f, 0.55f, 0.05f}, {0.55f, 0.8f, 1.0f, 1}), {mastX - 1.1f, y0 - 0.5f, 0.03f}});
  // The trolley above the swing's pivot.
  parts.push_back({Mesh::BevelledBox({0.9f, 0.45f, 0.9f}, 0.08f, kCraneDark), {0, 0.45f, 0}});
  for (float x : {-0.3f, 0.3f})
    parts.push_back({Mesh::Cylinder(0.12f, 1.0f, 10, kSteel), {x, 0.72f, 0}, {90, 0, 0}});
  return towers::Assemble(parts);
}

std::shared_ptr<const Mesh> HookBlockMesh() {
  return towers::Assemble({
      {Mesh::BevelledBox({0.75f, 0.5f, 0.5f}, 0.08f, kCraneOrange), {0, 0, 0}},
      {Mesh::Box({0.8f, 0.12f, 0.55f}, kCraneDark), {0, -0.2f, 0}},
      {Mesh::Cylinder(0.16f, 0.56f, 12, kSteel), {0, 0.05f, 0}, {90, 0, 0}},
  });
}

std::shared_ptr<const Mesh> ClawMesh() {
  return towers::Assemble({
      {Mesh::Box({0.1f, 0.42f, 0.16f}, kSteel), {0, -0.21f, 0}},
      {Mesh::Box({0.22f, 0.1f, 0.16f}, kSteel), {0.08f, -0.4f, 0}},
  });
}

std::shared_ptr<const AnimationClip> ClawClip(std::string name, bool open) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = open ? 0.6f : 0.1f;
  clip->procedural = [open](SceneObject& crane, float t) {
    // Open the claws at once on a drop, then close them again.
    float angle = 0;
    if (open) angle = t < 0.15f ? 28 * t / 0.15f : std::max(0.0f, 28 * (1 - (t - 0.15f) / 0.45f));
    if (Transform* left = crane.transform().Find("Rotate360/Hook/ClawL"))
      left->SetLocalEulerAngles({0, 0, -angle});
    if (Transform* right = crane.transform().Find("Rotate360/Hook/ClawR"))
      right->SetLocalEulerAngles({0, 180, -angle});
  };
  return clip;
}

JORVPlayerController& BuildCrane(Transform& parent) {
  SceneObject& crane = Child(parent, "Crane", {0, kStartGap + kFloorHeight / 2 + kHookDrop + 4.48f, 0});
  auto& controller = crane.AddComponent<JORVPlayerController>();
  Model(Child(crane.transform(), "Frame"), CraneFrameMesh(), towers::SurfaceMaterial());

  SceneObject& arm = Child(crane.transform(), "Rotate360");
  SceneObject& line = Child(arm.transform(), "Line");
  static auto rope = towers::Assemble(
      {{Mesh::Box({0.07f, 0.07f, kHookDrop - 0.25f}, kCraneDark), {0, 0, (kHookDrop - 0.25f) / 2}}});
  Model(Child(line.transform(), "Rope"), rope, towers::SurfaceMaterial());
  SceneObject& hook = Child(arm.transform(), "Hook", {0, -kHookDrop, 0});
  Model(Child(hook.transform(), "Block"), HookBlockMesh(), towers::SurfaceMaterial());
  static auto claw = ClawMesh();
  Model(Child(hook.transform(), "ClawL", {-0.3f, -0.2f, 0}), claw, towers::SurfaceMaterial());
  SceneObject& right = Child(hook.transform(), "ClawR", {0.3f, -0.2f, 0});
  right.transform().SetLocalEulerAngles({0, 180, 0});
  Model(right, claw, towers::SurfaceMaterial());
  SceneObject& point = Child(hook.transform(), "Point", {0, 0.25f, 0});
  SceneObject& head = Child(hook.transform(), "Head", {0, -4.48f, 0});

  auto& animator = crane.AddComponent<Animator>();
  animator.AddState("PlayerIdel", ClawClip("PlayerIdel", false));
  animator.AddState("PlayerRotate", ClawClip("PlayerRotate", true));
  animator.defaultState = "PlayerIdel";

  controller._linePos = &line.transform();
  controller._pointPos = &point.transform();
  controller._rotate360 = &arm.transform();
  controller._rotateObj = &hook.transform();
  controller.headPos = &head.transform();
  controller._anim = &animator;
  return controller;
}

// [Effects] -----------------------------------------------------------------------------------
// Pieces spread on a circle in the xy plane (ring) or thrown sideways along the ground (dust).
// Effects play at a floor's bottom; their pieces start in front of its face, toward the camera.
constexpr glm::vec3 kInFront{0, 0, -kFloorDepth / 2 - 0.6f};

SceneObject& Burst(Transform& parent, const char* name, int count, std::shared_ptr<const Mesh> piece,
                   std::shared_ptr<Material> material, float speed, float size, float duration, bool ring) {
  SceneObject& o = Child(parent, name);
  auto& burst = o.AddComponent<EffectBurst>();
  burst.duration = duration;
  burst.drag = ring ? 3.5f : 3;
  for (int i = 0; i < count; ++i) {
    SceneObject& p = Child(o.transform(), "Piece");
    Model(p, piece, material);
    float a = 6.2831853f * (i + 0.5f) / count;
    glm::vec3 v = ring ? glm::vec3(std::cos(a), std::sin(a), 0) * speed
                       : glm::vec3((i % 2 ? 1.0f : -1.0f) * speed * (0.6f + 0.4f * ((i * 7) % 5) / 4.0f),
                                   0.4f + 0.25f * (i % 3), -0.6f + 1.2f * ((i * 3) % 4) / 3.0f);
    p.transform().SetLocalScale(glm::vec3(0));
    burst.pieces.push_back({&p.transform(), kInFront, v, size * (ring ? 1.0f : 0.7f + 0.1f * (i % 4))});
  }
  o.SetActive(false);
  return o;
}

SceneObject& LandingDust(Transform& parent) {
  static auto puff = towers::Assemble({{Mesh::Sphere(0.4f, 8, 5, {0.96f, 0.93f, 0.86f, 1}), {}}});
  return Burst(parent, "LandingDust", 14, puff, towers::PuffMaterial(), 3.6f, 1, 0.9f, false);
}

SceneObject& PerfectBurst(Transform& parent) {
  static auto spark = towers::Assemble({{Mesh::Box({0.42f, 0.42f, 0.1f}, glm::vec4(1)), {}, {0, 0, 45}}});
  static auto gold = towers::GlowMaterial({1.0f, 0.78f, 0.25f, 1});
  SceneObject& o = Burst(parent, "PerfectBurst", 18, spark, gold, 6.5f, 1, 1.0f, true);
  // A second, slower ring of larger stars inside the first.
  auto& burst = *o.GetComponent<EffectBurst>();
  for (int i = 0; i < 10; ++i) {
    SceneObject& p = Child(o.transform(), "Star");
    Model(p, spark, gold);
    float a = 6.2831853f * i / 10;
    p.transform().SetLocalScale(glm::vec3(0));
    burst.pieces.push_back(
        {&p.transform(), glm::vec3(0), glm::vec3(std::cos(a), std::sin(a) * 0.5f, 0) * 3.5f, 1.8f});
  }
  return o;
}

Prefab ArrivalEffect() {
  return Prefab("Arrival Sparkle", []() -> SceneObject& {
    SceneObject& root = SceneObject::Create("Arrival Sparkle");
    static auto spark = towers::Assemble({{Mesh::Box({0.14f, 0.14f, 0.14f}, glm::vec4(1)), {}, {0, 0, 45}}});
    static auto material = towers::GlowMaterial({1.0f, 0.9f, 0.5f, 1});
    auto& burst = root.AddComponent<EffectBurst>();
    burst.duration = 0.6f;
    for (int i = 0; i < 8; ++i) {
      SceneObject& p = SceneObject::Create("Spark", &root.transform());
      Model(p, spark, material);
      float a = 6.2831853f * i / 8;
      burst.pieces.push_back(
          {&p.transform(), {0, 0.5f, 0}, glm::vec3(std::cos(a), std::sin(a) + 0.6f, 0) * 1.8f, 1});
    }
    return root;
  });
}

// [Crowd] -------------------------------------------------------------------------------------
Prefab CrowdFigure(const char* name, glm::vec4 clothes, glm::vec4 hair, bool dress) {
  return Prefab(name, [name, clothes, hair, dress]() -> SceneObject& {
    SceneObject& root = SceneObject::Create(name);
    root.AddComponent<NPCModel>();
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.3f;
    trigger.center = {0, 0.55f, 0};
    // One mesh per kind of figure, built with the first: a landing calls several figures.
    static std::map<std::string, std::shared_ptr<const Mesh>> meshes;
    auto& mesh = meshes[name];
    if (!mesh) {
      const glm::vec4 skin{0.98f, 0.8f, 0.66f, 1};
      std::vector<MeshPart> parts;
      if (dress) {
        parts.push_back({Mesh::Cone(0.3f, 0.75f, 10, clothes), {0, 0.42f, 0}});
      } else {
        for (float x : {-0.09f, 0.09f})
          parts.push_back({Mesh::Box({0.12f, 0.38f, 0.14f}, {0.25f, 0.28f, 0.4f, 1}), {x, 0.19f, 0}});
        parts.push_back({Mesh::Cylinder(0.2f, 0.45f, 10, clothes), {0, 0.6f, 0}});
      }
      parts.push_back({Mesh::Sphere(0.17f, 10, 6, skin), {0, 0.97f, 0}});
      parts.push_back({Mesh::Sphere(0.18f, 10, 6, hair), {0, 1.03f, 0.03f}, {0, 0, 0}, {1, 0.7f, 1}});
      for (float x : {-0.24f, 0.24f})
        parts.push_back(
            {Mesh::Box({0.08f, 0.36f, 0.1f}, clothes), {x, 0.62f, 0}, {0, 0, x > 0 ? 12.0f : -12.0f}});
      mesh = towers::Assemble(parts);
    }
    Model(Child(root.transform(), "Model"), mesh, towers::SurfaceMaterial());
    return root;
  });
}

// [Ground] ------------------------------------------------------------------------------------
std::shared_ptr<const Mesh> IslandMesh() {
  std::vector<MeshPart> parts;
  parts.push_back({Mesh::Box({30, 1.0f, 22}, {0.47f, 0.76f, 0.4f, 1}), {0, -0.5f, 0}});
  parts.push_back({Mesh::Box({31, 1.2f, 23}, {0.93f, 0.84f, 0.62f, 1}), {0, -1.2f, 0}});
  // Trees and lamps round the building plot.
  const glm::vec3 trees[] = {{-8, 0, 3}, {-6.5f, 0, 6}, {7.5f, 0, 4}, {9, 0, 7}, {-10, 0, -2}, {11, 0, -1}};
  for (glm::vec3 t : trees) {
    parts.push_back({Mesh::Cylinder(0.18f, 1.0f, 6, {0.5f, 0.34f, 0.22f, 1}), t + glm::vec3(0, 0.5f, 0)});
    parts.push_back({Mesh::Cone(1.0f, 2.0f, 7, {0.27f, 0.6f, 0.32f, 1}), t + glm::vec3(0, 1.9f, 0)});
    parts.push_back({Mesh::Cone(0.8f, 1.5f, 7, {0.32f, 0.68f, 0.36f, 1}), t + glm::vec3(0, 2.7f, 0)});
  }
  for (float x : {-5.0f, 5.0f}) {
    parts.push_back({Mesh::Cylinder(0.07f, 2.2f, 6, kCraneDark), {x, 1.1f, -4}});
    parts.push_back({Mesh::Sphere(0.22f, 8, 5, {1.0f, 0.9f, 0.6f, 1}), {x, 2.3f, -4}});
  }
  for (float x : {-3.5f, 3.5f})
    parts.push_back({Mesh::Box({2.2f, 0.35f, 0.8f}, {0.95f, 0.5f, 0.6f, 1}), {x, 0.17f, -4.6f}});
  return towers::Assemble(parts);
}

SceneObject& BuildGround(Transform& parent) {
  SceneObject& ground = Child(parent, "Ground", {0, -0.5f, 0});
  ground.SetTag("Box");
  ground.AddComponent<BoxCollider>().size = {30, 1, 22};
  SceneObject& look = Child(ground.transform(), "Island", {0, 0.5f, 0});
  Model(look, IslandMesh(), towers::SurfaceMaterial());
  // The building plot stays when the city lies round it.
  static auto plot =
      towers::Assemble({{Mesh::Box({9, 0.08f, 7}, {0.86f, 0.82f, 0.76f, 1}), {0, 0.03f, 0}},
                        {Mesh::Box({9.6f, 0.06f, 7.6f}, {0.7f, 0.66f, 0.62f, 1}), {0, 0.01f, 0}},
                        {Mesh::Box({9.6f, 1.0f, 7.6f}, {0.7f, 0.66f, 0.62f, 1}), {0, -0.5f, 0}}});
  Model(Child(ground.transform(), "Plot", {0, 0.5f, 0}), plot, towers::SurfaceMaterial());
  SceneObject& sea = Child(parent, "Sea", {0, -1.4f, 0});
  static auto water = towers::Assemble({{Mesh::Plane({500, 500}, {10, 10}, {0.27f, 0.58f, 0.82f, 1}), {}}});
  Model(sea, water, towers::SurfaceMaterial());
  return ground;
}

// [Canvas] ------------------------------------------------------------------------------------
SceneObject& BuildTapHint(Transform& canvas) {
  // Below the building plot, clear of the hanging floor and the floor column.
  SceneObject& hint = kit::Rect(canvas, "TapHint", {{640, 200}, {50, -720}});
  kit::Picture(hint.transform(), "Ring", sprites::Ring(), {{130, 130}, {-250, 0}});
  kit::Picture(hint.transform(), "Dot", sprites::Glow(), {{90, 90}, {-250, 0}});
  kit::Label(hint.transform(), "Text", "Tap to drop!", {{520, 140}, {70, 0}}, kit::Headline(72));
  Tweens::Scale(hint.transform(), 1.08f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  hint.SetActive(false);
  return hint;
}

// Clouds that cover the screen and clear again, as on the way into a district.
SceneObject& BuildCloudEffect(Transform& canvas, const char* name) {
  SceneObject& root = kit::Fill(canvas, name);
  CloudCover& cover = root.AddComponent<CloudCover>();
  // The flow hides the clouds 0.5 s after showing them: a cover that takes over must be clear by then.
  cover.swell = 0.25f;
  cover.thin = 0.25f;
  const glm::vec2 spots[] = {{-320, 640},  {280, 520},  {-160, 20}, {330, -220},
                             {-290, -660}, {220, -720}, {0, 320}};
  for (glm::vec2 spot : spots)
    cover.clouds.push_back(
        &kit::Picture(root.transform(), "Cloud", citysprites::Cloud(), {{1150, 1150}, spot}));
  root.SetActive(false);
  return root;
}
}  // namespace

// [Part] --------------------------------------------------------------------------------------
void BuildStackingPart(MainSceneContext& ctx) {
  SceneObject& flow = SceneObject::Create("GameManager");
  auto& game = flow.AddComponent<Z_GameManager>();
  game._gameState = GameState::Pause;  // no subscriber reacts until a stacking game starts

  SceneObject& jorv = SceneObject::Create("jorvScene");
  Transform& root = jorv.transform();

  SceneObject& camObj = Child(root, "StackingCamera", {0, 8.5f, -25});
  camObj.transform().LookAt({0, 6.5f, 0});
  auto& camera = camObj.AddComponent<Camera>();
  camera.fieldOfView = 50;
  camera.farClipPlane = 500;
  camera.depth = 1;
  auto& mover = camObj.AddComponent<CamerMove>();
  mover.floorEndPos = &Child(root, "FloorEndPos", {0, 4.5f, 0}).transform();

  JORVPlayerController& crane = BuildCrane(root);
  BuildGround(root);

  SceneObject& stackObj = Child(root, "FloorManager");
  auto& stack = stackObj.AddComponent<FloorManager>();
  stack.listPos = &Child(stackObj.transform(), "ListPos").transform();
  stack.headPos = crane.headPos;
  stack.comboTimer = 5;
  stack.comboMinusValue = 1;
  stack.comboLeastValue = 2;
  stack.setLimitValue01 = 5;
  stack.playerInfoTXT = "Stacking/SwingTuning";
  // Template order follows the colour-type mapping of the set-up: 2, 1, 3, 4.
  // Three stars take mostly perfect landings on a type's shortest level (6 to 8 floors); its
  // taller levels give more points per tower, so they come easier there.
  stack.floorPrefabs = {TowerTemplate({2, {8, 18, 30}, 20}), TowerTemplate({1, {8, 18, 30}, 20}),
                        TowerTemplate({3, {10, 22, 38}, 25}), TowerTemplate({4, {12, 26, 45}, 30})};
  stack.goldenEffect = GoldenGlow();
  stack.effectList = {&LandingDust(root), &PerfectBurst(root)};
  stack.npcModelList = {CrowdFigure("Townsman", {0.3f, 0.55f, 0.9f, 1}, {0.3f, 0.2f, 0.12f, 1}, false),
                        CrowdFigure("Townswoman", {0.95f, 0.42f, 0.55f, 1}, {0.85f, 0.6f, 0.25f, 1}, true)};
  stack.npcEffect = ArrivalEffect();

  game.jorvScene = &jorv;
  game._playerController = &crane;
  game._floorManager = &stack;
  jorv.SetActive(false);

  if (ctx.canvas) crane.tapImage = &BuildTapHint(ctx.canvas->transform());

  Ref<Z_GameManager> gameRef(&game);
  ctx.links.push_back([gameRef](MainSceneContext& c) {
    if (!gameRef) return;
    Z_GameManager& g = *gameRef;
    // The city's dressing and map; absent parts leave the stacking game on its own island.
    g.startStreet = c.shared.startStreet;
    g.playingStreet = c.shared.playingStreet;
    if (SceneObject* map = c.shared.map) {
      g.mapPos = &map->transform();
      // The city's island and sea lie round the plot then.
      for (const char* path : {"Sea", "Ground/Island"})
        if (Transform* t = g.jorvScene ? g.jorvScene->transform().Find(path) : nullptr)
          t->gameObject().SetActive(false);
    }
    for (SceneObject* place : c.shared.stackingPlaces) g.setMapPos.push_back(&place->transform());
    if (!c.shared.districtMaterials.empty()) g.sceneMaterial = c.shared.districtMaterials;
    // The clouds go on top of every screen.
    if (c.canvas) {
      g.cloudEffect02 = &BuildCloudEffect(c.canvas->transform(), "CloudEffect02");
      g.cloudEffect01 = &BuildCloudEffect(c.canvas->transform(), "CloudEffect01");
    }
  });
}

}  // namespace ostrel
