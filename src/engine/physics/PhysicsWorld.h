#pragma once
// Engine-internal: the Bullet world, its bodies and the fixed step. Registered with the frame
// loop by the engine's start-up; the Bullet world is built afresh whenever the first body joins an
// empty world, so every scene (and every test) starts from the same state.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"

class btDiscreteDynamicsWorld;

namespace ostrel {

class PhysicsWorld : public EngineSystem {
 public:
  static PhysicsWorld& Get();

  void Attach(Collider& c);
  void Detach(Collider& c);
  void Attach(Rigidbody& rb);
  void Detach(Rigidbody& rb);

  // Brings every body up to date with its components and transform; queries call it first.
  void SyncAll(bool forStep = false);
  // Brings one body up to date (a Rigidbody call that needs the current kind).
  void Sync(PhysicsBody& body);
  // Null while no body has joined yet.
  btDiscreteDynamicsWorld* dynamics() const;

  void FixedStep(float dt) override;

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 g) { gravity_ = g; }
  // Layers' collision masks: bit b of mask a set = layer a meets layer b.
  uint32_t layerMask(int layer) const { return layerMasks_[layer & 31]; }
  void SetLayerMask(int layer, uint32_t mask);
  void ResetSettings();
  int bodyCount();

 private:
  PhysicsWorld();
  ~PhysicsWorld() override;
  struct Bullet;

  PhysicsBody* BodyOf(SceneObject& object) const;
  PhysicsBody& NewBody(SceneObject& object);
  void DropIfEmpty(PhysicsBody& body);
  // Takes the dropped bodies' empty places out of the list, keeping the order.
  void Compact();
  // Every body leaves; the next sync adds it back under the current filter settings.
  void RejoinAll();

  std::unique_ptr<Bullet> bullet_;
  // In order of creation; a dropped body leaves an empty place until the next pass over the list,
  // so dropping many bodies at once stays linear.
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  size_t liveBodies_ = 0;
  bool holes_ = false;
  ContactTracker contacts_;
  uint64_t nextId_ = 1;
  glm::vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[32];
};

}  // namespace ostrel
