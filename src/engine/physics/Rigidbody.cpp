// The Rigidbody component: settings are fields read at the next sync; velocity calls sync the
// body first so that they act on its current kind. setLinearVelocity ignores Bullet's lock
// factors, so every velocity we set is multiplied by them.
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace ostrel {

namespace {
constexpr float kStep = 0.02f;

glm::vec3 LockFactor(uint32_t c, uint32_t x, uint32_t y, uint32_t z) {
  return glm::vec3(c & x ? 0 : 1, c & y ? 0 : 1, c & z ? 0 : 1);
}
glm::vec3 LinearFactor(uint32_t c) {
  return LockFactor(c, Rigidbody::FreezePositionX, Rigidbody::FreezePositionY, Rigidbody::FreezePositionZ);
}
glm::vec3 AngularFactor(uint32_t c) {
  return LockFactor(c, Rigidbody::FreezeRotationX, Rigidbody::FreezeRotationY, Rigidbody::FreezeRotationZ);
}

// The Bullet body when it is in the world as a dynamic body, after bringing it up to date.
btRigidBody* LiveDynamic(PhysicsBody* body) {
  if (!body) return nullptr;
  PhysicsWorld::Get().Sync(*body);
  return body->inWorld() && body->kind() == PhysicsBody::Kind::Dynamic ? body->bullet() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (body_) PhysicsWorld::Get().Detach(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Get().Attach(*this);
}
void Rigidbody::OnDisable() {
  PhysicsWorld::Get().Detach(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (body_ && body_->inWorld()) return FromBullet(body_->bullet()->getLinearVelocity());
  return velocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (body_ && body_->inWorld()) return FromBullet(body_->bullet()->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  v *= LinearFactor(constraints);
  if (btRigidBody* b = LiveDynamic(body_)) {
    b->setLinearVelocity(ToBullet(v));
    b->activate(true);
  } else if (!isKinematic && mass > 0) {
    velocity_ = v;
  }
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  w *= AngularFactor(constraints);
  if (btRigidBody* b = LiveDynamic(body_)) {
    b->setAngularVelocity(ToBullet(w));
    b->activate(true);
  } else if (!isKinematic && mass > 0) {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic || !(mass > 0)) return;
  glm::vec3 dv = force;
  switch (mode) {
    case ForceMode::Force:
      dv = force / mass * kStep;
      break;
    case ForceMode::Acceleration:
      dv = force * kStep;
      break;
    case ForceMode::Impulse:
      dv = force / mass;
      break;
    case ForceMode::VelocityChange:
      break;
  }
  // Sync first: a body that just stopped being kinematic must not start from its follow velocity.
  btRigidBody* b = LiveDynamic(body_);
  SetVelocity((b ? FromBullet(b->getLinearVelocity()) : velocity_) + dv);
}

bool Rigidbody::IsSleeping() const {
  return body_ && body_->inWorld() && body_->kind() == PhysicsBody::Kind::Dynamic &&
         !body_->bullet()->isActive();
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = LiveDynamic(body_)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = LiveDynamic(body_)) b->activate(true);
}

void Rigidbody::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, mass, isKinematic, useGravity);
  out.Field("constraints", static_cast<int64_t>(constraints));
  out.Field("velocity", velocity());
}

}  // namespace ostrel
