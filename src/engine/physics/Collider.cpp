// Collider components: they join their object's body while enabled on an active object.
#include "engine/physics/PhysicsWorld.h"

namespace ostrel {

Collider::~Collider() {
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

void Collider::DescribeCollider(FieldWriter& out) const {
  out.Field("isTrigger", isTrigger);
  out.Field("center", center);
}

void BoxCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  out.Field("size", size);
}

void SphereCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  out.Field("radius", radius);
}

void CapsuleCollider::Describe(FieldWriter& out) const {
  DescribeCollider(out);
  out.Field("radius", radius);
  out.Field("height", height);
}

}  // namespace ostrel
