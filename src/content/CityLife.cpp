#include "content/CityLife.h"

#include <cmath>
#include <ctime>
#include <glm/gtc/constants.hpp>

#include "content/CityIsland.h"
#include "content/CityMaterials.h"
#include "content/CityShapes.h"
#include "platform/App.h"
#include "platform/Material.h"

namespace ostrel::city {

namespace {

using towers::Assemble;
using towers::MeshPart;

constexpr float kTurn = glm::two_pi<float>();
constexpr glm::vec4 kLampOff{0.82f, 0.82f, 0.78f, 1};
constexpr glm::vec4 kLampOn{1.0f, 0.86f, 0.48f, 1};
constexpr glm::vec4 kGlowOn{1.0f, 0.72f, 0.3f, 0.4f};

float Yaw(glm::vec3 heading) {
  return glm::degrees(std::atan2(heading.x, heading.z));
}

// A gull seen from above: two swept wings and a body, about three units across.
std::shared_ptr<const Mesh> Flock() {
  std::vector<MeshPart> p;
  const glm::vec3 spots[] = {
      {0, 0, 0}, {-4, 0.6f, -3}, {3.5f, -0.4f, -3.5f}, {-7, 1, -6.5f}, {7.5f, 0.3f, -6}};
  const glm::vec4 white{0.98f, 0.98f, 0.96f, 1}, tips{0.3f, 0.32f, 0.36f, 1};
  for (glm::vec3 at : spots) {
    p.push_back({Mesh::Box({0.35f, 0.3f, 1.4f}, white), at});
    for (float side : {-1.0f, 1.0f}) {
      p.push_back({Mesh::Box({1.5f, 0.1f, 0.55f}, white),
                   at + glm::vec3(side * 0.8f, 0.15f, 0),
                   {0, side * 20, side * -14}});
      p.push_back({Mesh::Box({0.5f, 0.08f, 0.4f}, tips),
                   at + glm::vec3(side * 1.75f, 0.35f, -0.35f),
                   {0, side * 32, 0}});
    }
  }
  return Assemble(p);
}

// Three people side by side, big enough to read as people from the home view.
std::shared_ptr<const Mesh> Group(int seed) {
  const glm::vec4 clothes[4] = {
      {0.3f, 0.55f, 0.9f, 1}, {0.95f, 0.42f, 0.55f, 1}, {1.0f, 0.78f, 0.25f, 1}, {0.45f, 0.75f, 0.4f, 1}};
  const glm::vec4 skin{0.98f, 0.8f, 0.66f, 1};
  std::vector<MeshPart> p;
  for (int k = 0; k < 3; ++k) {
    const glm::vec3 at{(k - 1) * 0.9f, 0, (k % 2) * 0.5f};
    p.push_back({Mesh::Cylinder(0.38f, 1.3f, 8, clothes[(seed + k) % 4]), at + glm::vec3(0, 0.65f, 0)});
    p.push_back({Mesh::Sphere(0.34f, 8, 5, skin), at + glm::vec3(0, 1.6f, 0)});
  }
  return Assemble(p);
}

std::shared_ptr<Material> Unlit(const char* name, glm::vec4 color, bool glow) {
  auto m = Material::Create("Unlit", name);
  m->SetColor(color);
  if (glow) {
    m->SetRenderQueue(RenderQueue::Transparent);
    m->blendMode = BlendMode::Additive;
  }
  return m;
}

void BuildLamps(CityLife& life, Transform& parent) {
  std::vector<MeshPart> posts, heads, glows;
  const glm::vec4 dark{0.3f, 0.32f, 0.38f, 1};
  for (float x : {-26.0f, -14.0f, 12.0f, 24.0f, 40.0f, 56.0f})
    for (float z : {-8.4f, -3.6f}) {
      posts.push_back({Mesh::Cylinder(0.16f, 4.0f, 6, dark), {x, 2.0f, z}});
      heads.push_back({Mesh::Sphere(0.55f, 8, 5), {x, 4.2f, z}});
      glows.push_back({Mesh::Sphere(1.1f, 8, 5), {x, 4.2f, z}});
    }
  MeshObject(parent, "LampPosts", Assemble(posts), Materials().nature);
  life.lampHeads = Unlit("LampHeads", kLampOff, false);
  life.lampGlow = Unlit("LampGlow", glm::vec4(0), true);
  MeshObject(parent, "LampHeads", Assemble(heads), life.lampHeads);
  MeshObject(parent, "LampGlow", Assemble(glows), life.lampGlow);
}

}  // namespace

int CityLife::LocalHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

RenderSettings CityLife::Dusk(const RenderSettings& day) {
  RenderSettings d = day;
  d.lightColor = {1.0f, 0.68f, 0.48f};
  d.lightIntensity = day.lightIntensity * 0.7f;
  d.ambientSky = {0.36f, 0.36f, 0.5f};
  d.ambientGround = {0.24f, 0.2f, 0.24f};
  d.fogColor = {0.8f, 0.66f, 0.68f};
  d.skyTop = {0.25f, 0.28f, 0.52f};
  d.skyHorizon = {0.98f, 0.66f, 0.5f};
  d.skyBottom = {0.56f, 0.5f, 0.62f};
  return d;
}

void CityLife::OnEnable() {
  Light(IsDusk(LocalHour()));
  Pose(static_cast<float>(Time::time()));
}

void CityLife::OnDisable() {
  Light(false);
}

void CityLife::Light(bool dusk) {
  if (dusk == dusk_) return;
  if (dusk) {
    day_ = RenderSettings::Current();
    RenderSettings::Current() = Dusk(day_);
  } else {
    RenderSettings::Current() = day_;
  }
  dusk_ = dusk;
  if (lampHeads) lampHeads->SetColor(dusk ? kLampOn : kLampOff);
  if (lampGlow) lampGlow->SetColor(dusk ? kGlowOn : glm::vec4(0));
}

void CityLife::OnUpdate() {
  Pose(static_cast<float>(Time::time()));
}

void CityLife::Pose(float t) {
  for (const Circler& c : circlers) {
    if (!c.transform) continue;
    const float a = (c.phase + c.speed * t) * kTurn;
    const glm::vec3 at = c.centre + glm::vec3(std::cos(a) * c.radii.x, 0, std::sin(a) * c.radii.y);
    const float dir = c.speed >= 0 ? 1.0f : -1.0f;
    c.transform->SetPosition(at);
    c.transform->SetEulerAngles(
        {0, Yaw(glm::vec3(-std::sin(a) * c.radii.x, 0, std::cos(a) * c.radii.y) * dir), 0});
  }
  for (const Walker& w : walkers) {
    if (!w.transform) continue;
    const float length = std::max(glm::length(w.to - w.from), 1e-3f);
    float s = std::fmod(w.phase + t * w.speed / (2 * length), 1.0f);
    const bool back = s > 0.5f;
    s = back ? 2 - 2 * s : 2 * s;
    w.transform->SetPosition(w.from + (w.to - w.from) * s);
    w.transform->SetEulerAngles({0, Yaw(back ? w.from - w.to : w.to - w.from), 0});
  }
  if (flock) flock->SetLocalScale({1, 0.6f + 0.4f * std::abs(std::sin(t * 5)), 1});
}

void CityLife::Describe(FieldWriter& out) const {
  out.Field("circlers", static_cast<int>(circlers.size()));
  out.Field("walkers", static_cast<int>(walkers.size()));
}

CityLife& BuildCityLife(Transform& parent) {
  SceneObject& root = SceneObject::Create("CityLife", &parent);
  CityLife& life = root.AddComponent<CityLife>();
  Transform& t = root.transform();
  // Boats in the shallows off the south shore, the strip of sea the home view shows above its bar.
  struct Sail {
    glm::vec3 centre;
    glm::vec2 radii;
    float speed, phase;
  };
  const Sail sails[] = {{{-30, -1.2f, -77.5f}, {12, 0.8f}, 0.02f, 0.1f},
                        {{28, -1.2f, -77.5f}, {12, 0.8f}, -0.022f, 0.6f},
                        {{-48, -1.2f, -74}, {5, 1.5f}, 0.03f, 0.3f}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& boat = MeshObject(t, "SailingBoat" + std::to_string(i), BoatMesh(i), Materials().nature);
    life.circlers.push_back(
        {&boat.transform(), sails[i].centre, sails[i].radii, sails[i].speed, sails[i].phase});
  }
  // A flock wheeling over the middle of the island.
  SceneObject& birds = MeshObject(t, "Birds", Flock(), Materials().nature);
  life.circlers.push_back({&birds.transform(), {-4, 34, -14}, {34, 22}, 0.025f, 0});
  life.flock = &birds.transform();  // the flap scales its height: the wings' V opens and closes
  // People on the main road's pavements, walking between the districts.
  const glm::vec3 walks[][2] = {{{-28, 0.1f, -8.3f}, {24, 0.1f, -8.3f}},
                                {{22, 0.1f, -3.7f}, {-26, 0.1f, -3.7f}},
                                {{30, 0.1f, -8.3f}, {70, 0.1f, -8.3f}}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& group = MeshObject(t, "Walkers" + std::to_string(i), Group(i), Materials().nature);
    life.walkers.push_back({&group.transform(), walks[i][0], walks[i][1], 1.6f, Hash(i + 950)});
  }
  BuildLamps(life, t);
  return life;
}

}  // namespace ostrel::city
