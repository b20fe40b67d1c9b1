#pragma once
// Rigid-body physics: bodies, colliders, layers, contact and trigger reports, ray casts.
// Main thread only. The world steps 0.02 s at a time inside the frame order (after the fixed
// handlers of each step); contact and trigger handlers run right after that step.
//
// An object's colliders and its `Rigidbody` form one body; colliders on child objects are bodies of
// their own (static unless they have a Rigidbody), so put a moving body's colliders on its object.
// Without a `Rigidbody` (or with mass 0 and not kinematic) the body is static and follows its
// transform when the transform changes; a kinematic body follows its transform every step; a
// dynamic body writes its pose back to the transform after every step, and a change of its own
// local pose by the game moves it there (a moving parent alone does not).
// A body takes part while its object is active in the hierarchy and leaves the world when the
// object is deactivated or destroyed. Fields are read at the next step or query.
//
// Sections: [Rays] [Colliders] [Rigidbody] [Contacts] [Queries and settings]
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "platform/Scene.h"

namespace ostrel {

class Rigidbody;
class PhysicsBody;  // engine-internal

// [Rays] --------------------------------------------------------------------------------------
struct Ray {
  Ray() = default;
  // The direction is normalised; a zero or non-finite direction stays zero and hits nothing.
  Ray(glm::vec3 origin, glm::vec3 direction);
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

// What a ray cast hit. The pointers are valid until the next frame's destruction pass.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;

  Transform* transform() const;
  SceneObject* gameObject() const;
};

// [Colliders] ---------------------------------------------------------------------------------
// A shape on an object, in the object's local space (scaled by its world scale). A trigger
// collider reports bodies entering it and lets them pass.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0};  // local offset of the shape

  // The Rigidbody of this collider's object, null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // The shape's centre in world space.
  glm::vec3 worldCenter() const { return transform().TransformPoint(center); }

  void OnEnable() override;
  void OnDisable() override;

  // Engine use: the shape's kind and its unscaled size parameters, compared between steps.
  enum class Shape { Box, Sphere, Capsule };
  virtual Shape shape() const = 0;
  virtual glm::vec4 shapeParams() const = 0;

 protected:
  void DescribeCollider(FieldWriter& out) const;

 private:
  friend class PhysicsWorld;
  PhysicsBody* body_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};  // full edge lengths

  Shape shape() const override { return Shape::Box; }
  glm::vec4 shapeParams() const override { return glm::vec4(size, 0); }
  std::string_view TypeName() const override { return "BoxCollider"; }
  void Describe(FieldWriter& out) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape shape() const override { return Shape::Sphere; }
  glm::vec4 shapeParams() const override { return glm::vec4(radius, 0, 0, 0); }
  std::string_view TypeName() const override { return "SphereCollider"; }
  void Describe(FieldWriter& out) const override;
};

// A capsule along the local y axis; `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;

  Shape shape() const override { return Shape::Capsule; }
  glm::vec4 shapeParams() const override { return glm::vec4(radius, height, 0, 0); }
  std::string_view TypeName() const override { return "CapsuleCollider"; }
  void Describe(FieldWriter& out) const override;
};

// [Rigidbody] ---------------------------------------------------------------------------------
enum class ForceMode {
  Force,          // for one physics step: velocity changes by F / m * 0.02
  Acceleration,   // for one physics step, ignoring mass: F * 0.02
  Impulse,        // at once: F / m
  VelocityChange  // at once, ignoring mass: F
};

// Makes its object's colliders a moving body. Needs at least one collider to take part.
class Rigidbody final : public Component {
 public:
  // Movement and rotation locks, combined with `|`.
  enum Constraint : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };

  ~Rigidbody() override;

  float mass = 1;  // 0 (or less, with a warning) makes the body static unless it is kinematic
  bool isKinematic = false;
  bool useGravity = true;
  uint32_t constraints = None;

  // World velocity in units per second; setting it honours the locks and wakes the body.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 v);
  // World angular velocity in radians per second.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 w);
  // Does nothing on kinematic or static bodies.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  std::string_view TypeName() const override { return "Rigidbody"; }
  void Describe(FieldWriter& out) const override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  PhysicsBody* body_ = nullptr;
  // Kept while the body is out of the world, applied when it comes back.
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
};

// [Contacts] ----------------------------------------------------------------------------------
// Given to the contact-enter handlers of both objects of a new touching pair in which at least one
// body is dynamic; each side gets the other side's collider. Valid during the handler only.
struct Contact {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other body, null for a static collider
  glm::vec3 point{0};              // world point where the two touch
  glm::vec3 normal{0};             // unit normal pointing from the other collider toward this one

  SceneObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->transform(); }
};
// Trigger-enter: once per new overlap of a trigger collider with another collider where at least
// one of the two objects has a Rigidbody; both objects' handlers get the other collider.
// Handlers go to the enabled components of an object that is still active.

// [Queries and settings] ----------------------------------------------------------------------
constexpr uint32_t kAllLayers = 0xffffffffu;

struct Physics {
  // The nearest hit along the ray within `maxDistance` on the layers in `layerMask` (bit n =
  // layer n), triggers included. A zero or negative distance, an empty mask or a zero direction
  // hits nothing. Bodies moved since the last step are found where their transforms are now.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kAllLayers);
  static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kAllLayers);

  // The layer collision matrix (symmetric; everything collides by default). Pairs it hides make
  // no contacts and no trigger reports.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Whether two layers meet, asked both ways round.
  static bool LayersCollide(int layerA, int layerB);

  static glm::vec3 gravity();  // (0, -9.81, 0) by default
  static void SetGravity(glm::vec3 g);
  // Restores the default gravity and a full collision matrix.
  static void ResetSettings();

  // Bodies in the world now (for tests and the dump).
  static int BodyCount();
};

}  // namespace ostrel
