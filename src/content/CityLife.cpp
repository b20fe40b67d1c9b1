#include "content/CityLife.h"

#include <cmath>
#include <ctime>
#include <glm/gtc/constants.hpp>

#include "content/CityIsland.h"
#include "content/CityMaterials.h"
#include "content/CityShapes.h"
#include "platform/App.h"

namespace ostrel::city {

namespace {

using towers::Assemble;
using towers::MeshPart;

constexpr float kTurn = glm::two_pi<float>();
// The island's oval: land and beach within these half-axes round its centre.
constexpr glm::vec3 kIslandCentre{0, 0, 8};
constexpr float kOval = 0.86f;
constexpr float kFleetRadius = 99;  // in the shallows, 85 units off the centre at the south shore

float Yaw(glm::vec3 heading) {
  return glm::degrees(std::atan2(heading.x, heading.z));
}

// Boats spread round the ring, bows along the way they go.
std::shared_ptr<const Mesh> Fleet(std::vector<glm::vec3>& spots) {
  std::vector<MeshPart> p;
  const float angles[] = {0, 0.09f, 0.3f, 0.47f, 0.63f, 0.8f};
  for (int i = 0; i < 6; ++i) {
    const float a = angles[i] * kTurn;
    const glm::vec3 at{std::cos(a) * kFleetRadius, 0, std::sin(a) * kFleetRadius};
    spots.push_back(at);
    // Turning with a positive yaw, a boat at angle a moves along (sin a, 0, -cos a).
    p.push_back({Mesh(*BoatMesh(i)), at, {0, Yaw({std::sin(a), 0, -std::cos(a)}), 0}});
  }
  return Assemble(p);
}

// Gulls seen from above: two swept wings and a body each, about three units across.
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

// People in twos and threes along a pavement, big enough to read as people from the home view.
std::shared_ptr<const Mesh> Walkers() {
  const glm::vec4 clothes[4] = {
      {0.3f, 0.55f, 0.9f, 1}, {0.95f, 0.42f, 0.55f, 1}, {1.0f, 0.78f, 0.25f, 1}, {0.45f, 0.75f, 0.4f, 1}};
  const glm::vec4 skin{0.98f, 0.8f, 0.66f, 1};
  const glm::vec3 spots[] = {
      {-0.5f, 0, 0}, {0.5f, 0, 0.4f}, {0.2f, 0, -7}, {-0.4f, 0, -13}, {0.5f, 0, -13.6f}};
  std::vector<MeshPart> p;
  for (int k = 0; k < 5; ++k) {
    p.push_back({Mesh::Cylinder(0.38f, 1.3f, 8, clothes[k % 4]), spots[k] + glm::vec3(0, 0.65f, 0)});
    p.push_back({Mesh::Sphere(0.34f, 8, 5, skin), spots[k] + glm::vec3(0, 1.6f, 0)});
  }
  return Assemble(p);
}

// Lamps on both pavements of the main road. The heads are in the windows' glowing material, so
// they draw with the towers' windows and light up against the dusk as the windows do.
void BuildLamps(Transform& parent) {
  std::vector<MeshPart> posts, heads;
  const glm::vec4 dark{0.3f, 0.32f, 0.38f, 1}, warm{1.0f, 0.86f, 0.5f, 1};
  for (float x : {-26.0f, -14.0f, 12.0f, 24.0f, 40.0f, 56.0f})
    for (float z : {-8.4f, -3.6f}) {
      posts.push_back({Mesh::Cylinder(0.16f, 4.0f, 6, dark), {x, 2.0f, z}});
      heads.push_back({Mesh::Sphere(0.8f, 8, 5, warm), {x, 4.3f, z}});
    }
  MeshObject(parent, "LampPosts", Assemble(posts), Materials().nature);
  MeshObject(parent, "LampHeads", Assemble(heads), towers::WindowMaterial());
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
}

void CityLife::OnUpdate() {
  Pose(static_cast<float>(Time::time()));
}

void CityLife::Pose(float t) {
  if (fleet) fleet->SetLocalEulerAngles({0, std::fmod(fleetSpeed * t, 1.0f) * 360, 0});
  if (flock) {
    const float a = std::fmod(flockSpeed * t, 1.0f) * kTurn;
    flock->SetPosition(flockCentre + glm::vec3(std::cos(a) * flockRadii.x, 0, std::sin(a) * flockRadii.y));
    flock->SetEulerAngles({0, Yaw({-std::sin(a) * flockRadii.x, 0, std::cos(a) * flockRadii.y}), 0});
    flock->SetLocalScale({1, 0.6f + 0.4f * std::abs(std::sin(t * 5)), 1});
  }
  if (walkers) {
    const float length = std::max(glm::length(walkTo - walkFrom), 1e-3f);
    float s = std::fmod(t * walkSpeed / (2 * length), 1.0f);
    const bool back = s > 0.5f;
    s = back ? 2 - 2 * s : 2 * s;
    walkers->SetPosition(walkFrom + (walkTo - walkFrom) * s);
    walkers->SetEulerAngles({0, Yaw(back ? walkFrom - walkTo : walkTo - walkFrom), 0});
  }
}

void CityLife::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, fleet, fleetSpeed, flock, flockSpeed, walkers, walkSpeed);
}

CityLife& BuildCityLife(Transform& parent) {
  SceneObject& root = SceneObject::Create("CityLife", &parent);
  CityLife& life = root.AddComponent<CityLife>();
  Transform& t = root.transform();
  SceneObject& oval = SceneObject::Create("Shallows", &t);
  oval.transform().SetLocalPosition(kIslandCentre + glm::vec3(0, -1.2f, 0));
  oval.transform().SetLocalScale({1, 1, kOval});
  SceneObject& fleet = MeshObject(oval.transform(), "Fleet", Fleet(life.boatSpots), Materials().nature);
  life.fleet = &fleet.transform();

  SceneObject& birds = MeshObject(t, "Birds", Flock(), Materials().nature);
  life.flock = &birds.transform();
  life.flockCentre = {-4, 34, -14};
  life.flockRadii = {34, 22};

  SceneObject& people = MeshObject(t, "Walkers", Walkers(), Materials().nature);
  life.walkers = &people.transform();
  life.walkFrom = {-26, 0.1f, -8.3f};
  life.walkTo = {70, 0.1f, -8.3f};

  BuildLamps(t);
  return life;
}

}  // namespace ostrel::city
