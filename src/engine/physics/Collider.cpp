// Collider components: they join their object's body while enabled on an active object.
#include "engine/physics/PhysicsWorld.h"

namespace ostrel {

Collider::~Collider() {
  // Without a body there is nothing to leave, and the physics world is not touched during
  // destruction.
  if (body_) PhysicsWorld::Get().Detach(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().Attach(*this);
}
void Collider::OnDisable() {
  PhysicsWorld::Get().Detach(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return GetComponent<Rigidbody>();
}

// Writes the fields common to the shapes; box, sphere and capsule each call it first, so isTrigger
// and center come before their own dimensions.
void Collider::DescribeCollider(FieldWriter& out) const {
  OSTREL_FIELDS(out, isTrigger, center);
}

void BoxCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  OSTREL_FIELDS(out, size);
}

void SphereCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  OSTREL_FIELDS(out, radius);
}

void CapsuleCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  OSTREL_FIELDS(out, radius, height);
}

}  // namespace ostrel
