// Physics cost in a scene shaped like the game's: a city grid of static cells, a tower of
// kinematic floors, one falling floor and a few trigger figures. Reports the time of one fixed
// step and of one picking ray, and the heap allocations each makes once warmed up (goal: none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Camera.h"
#include "platform/Physics.h"

namespace {
using namespace ostrel;

struct Figure : Component {
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
  std::string_view TypeName() const override { return "Figure"; }
};

void BuildScene() {
  World::Reset();
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) {
      SceneObject& cell = SceneObject::Create("Cell");
      cell.SetLayer(9);
      cell.transform().SetPosition({x * 3.0f, 0, 100 + z * 3.0f});
      cell.AddComponent<BoxCollider>().size = {2.8f, 0.3f, 2.8f};
    }
  SceneObject& ground = SceneObject::Create("Ground");
  ground.AddComponent<BoxCollider>().size = {6, 1, 6};
  ground.AddComponent<Rigidbody>().isKinematic = true;
  for (int i = 0; i < 30; ++i) {
    SceneObject& floor = SceneObject::Create("Floor");
    floor.transform().SetPosition({0, 1.2f * (i + 1), 0});
    floor.AddComponent<BoxCollider>().size = {4, 1.2f, 4};
    floor.AddComponent<Rigidbody>().isKinematic = true;
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject& npc = SceneObject::Create("Figure");
    npc.transform().SetPosition({-6.0f + i, 30, 6});
    auto& c = npc.AddComponent<CapsuleCollider>();
    c.isTrigger = true;
    npc.AddComponent<Figure>();
  }
  SceneObject& falling = SceneObject::Create("Falling");
  falling.transform().SetPosition({0.5f, 60, 0});
  falling.AddComponent<BoxCollider>().size = {4, 1.2f, 4};
  auto& rb = falling.AddComponent<Rigidbody>();
  rb.constraints = Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation;
  SceneObject& cam = SceneObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({15, 40, 70});
  cam.transform().LookAt({15, 0, 115});
  cam.AddComponent<Camera>();
}

void BM_FixedStep(benchmark::State& state) {
  BuildScene();
  PhysicsWorld& physics = PhysicsWorld::Get();
  for (int i = 0; i < 50; ++i) physics.FixedStep(0.02f);  // joined, falling floor mid-air
  long before = bench::Allocations();
  long steps = 0;
  for (auto _ : state) {
    physics.FixedStep(0.02f);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - before) / std::max(steps, 1L);
  World::Reset();
}
BENCHMARK(BM_FixedStep);

void BM_PickingRay(benchmark::State& state) {
  BuildScene();
  PhysicsWorld::Get().FixedStep(0.02f);
  Camera* cam = Camera::main();
  Ray ray = cam->ScreenPointToRay({270, 480});
  long before = bench::Allocations();
  long casts = 0, hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += Physics::Raycast(ray, hit, 2000, 1u << 9);
    ++casts;
  }
  state.counters["allocs/ray"] = static_cast<double>(bench::Allocations() - before) / std::max(casts, 1L);
  state.counters["hit"] = static_cast<double>(hits) / std::max(casts, 1L);
  World::Reset();
}
BENCHMARK(BM_PickingRay);

}  // namespace

BENCHMARK_MAIN();
