#pragma once
// Engine-internal: the Bullet body of one scene object, built from the object's colliders and its
// Rigidbody, and kept in step with them and with the object's transform.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/Physics.h"
#include "platform/RecycledMemory.h"

class btCollisionShape;
class btCompoundShape;
class btDefaultMotionState;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace ostrel {

// Made per collider-carrying object (a landing's crowd figures among them): the body and its lists
// take recycled blocks, so a new figure reuses the memory of one dropped before.
class PhysicsBody : public RecycledMemory {
 public:
  enum class Kind { Static, Kinematic, Dynamic };

  PhysicsBody(SceneObject& object, uint64_t id);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  SceneObject& object() const { return *object_; }
  uint64_t id() const { return id_; }
  Kind kind() const { return kind_; }
  bool trigger() const { return trigger_; }
  int layer() const { return layer_; }
  bool inWorld() const { return inWorld_; }
  btRigidBody* bullet() const { return body_.get(); }
  bool empty() const { return colliders_.empty() && !rigidbody_; }
  // The body's place in the physics world's list, kept by the world.
  size_t slot = 0;
  size_t colliderCount() const { return colliders_.size(); }

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void SetRigidbody(Rigidbody* rb) { rigidbody_ = rb; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  // The collider of a compound child index as Bullet reports it; the first one when out of range.
  Collider* ColliderAt(int childIndex) const;

  // Brings the Bullet body up to date with the components and the transform, joining or leaving
  // the world as needed. `forStep` is set right before a step (kinematic poses go through the
  // motion state, so Bullet sees their movement as velocity).
  void Sync(btDiscreteDynamicsWorld& world, glm::vec3 gravity, bool forStep);
  // After a step: a dynamic body's pose goes to its transform.
  void WriteBack();
  void Leave(btDiscreteDynamicsWorld& world);

 private:
  // Whether the built shape still fits the colliders and the scale; `trigger` is set to whether
  // every collider is a trigger (one pass over the colliders serves both).
  bool ShapeMatches(bool& trigger);
  void RebuildShape();
  void Configure(Kind kind, bool trigger);
  void ApplySettings(glm::vec3 gravity);
  void SyncPose(btDiscreteDynamicsWorld& world, bool forStep, bool joining);
  void PlaceAt(glm::vec3 position, glm::quat rotation);
  void RememberPose();
  Kind WantedKind() const;

  SceneObject* object_;
  uint64_t id_;
  RecycledVector<Collider*> colliders_;  // compound child i is colliders_[i]
  Rigidbody* rigidbody_ = nullptr;

  std::unique_ptr<btCompoundShape> compound_;
  RecycledVector<std::unique_ptr<btCollisionShape>> shapes_;
  RecycledVector<std::unique_ptr<btCollisionShape>> spareShapes_;  // the last rebuild's old list, empty
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
  bool inWorld_ = false;

  struct ShapeKey {            // what the shape was built from, per collider
    const Collider* collider;  // the same collider cannot have changed its kind of shape
    Collider::Shape shape;
    glm::vec4 params;
    glm::vec3 center;
  };
  RecycledVector<ShapeKey> shapeKey_;
  glm::vec3 shapeScale_{0};
  bool shapeBuilt_ = false;
  bool massDirty_ = true;
  Kind kind_ = Kind::Static;
  bool trigger_ = false;
  int layer_ = 0;
  float mass_ = -1;
  glm::vec3 localPosition_{0};  // the local pose written or read last
  glm::quat localRotation_{1, 0, 0, 0};
  uint64_t version_ = 0;                  // transform version seen last (static bodies)
  uint64_t shapeVersion_ = ~uint64_t(0);  // transform version whose scale the shape matches
};

}  // namespace ostrel
