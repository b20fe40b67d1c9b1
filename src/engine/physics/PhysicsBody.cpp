// One object's Bullet body: a compound of its colliders on a btRigidBody (mass 0 when static or
// kinematic), rebuilt when a collider's size, centre or the object's scale changes, re-added to
// the world when its kind, trigger flag or layer changes (that drops its broadphase pairs).
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "platform/App.h"

namespace ostrel {

namespace {
constexpr float kMinExtent = 1e-4f;

float MaxAbs(glm::vec2 v) {
  return std::max(std::abs(v.x), std::abs(v.y));
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, glm::vec3 scale) {
  glm::vec3 s = glm::abs(scale);
  glm::vec4 p = c.shapeParams();
  switch (c.shape()) {
    case Collider::Shape::Box:
      return std::make_unique<btBoxShape>(
          ToBullet(glm::max(glm::abs(glm::vec3(p)) * s * 0.5f, glm::vec3(kMinExtent))));
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(std::max(std::abs(p.x) * std::max({s.x, s.y, s.z}), kMinExtent));
    case Collider::Shape::Capsule: {
      float r = std::max(std::abs(p.x) * MaxAbs({s.x, s.z}), kMinExtent);
      float h = std::abs(p.y) * s.y;
      return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
    }
  }
  return nullptr;
}

// Out of line, so the check run for every body every step stays small.
[[gnu::noinline, gnu::cold]] void WarnMixedTriggers(const SceneObject& object) {
  static bool warned = false;
  if (warned) return;
  // One Bullet body cannot be both; the object stays solid.
  Log::Warn("colliders of " + object.Path() + " mix triggers and solids; the object stays solid");
  warned = true;
}
}  // namespace

PhysicsBody::PhysicsBody(SceneObject& object, uint64_t id) : object_(&object), id_(id) {}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::AddCollider(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void PhysicsBody::RemoveCollider(Collider& c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
  if (colliders_.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= std::ssize(colliders_)) return colliders_.front();
  return colliders_[childIndex];
}

PhysicsBody::Kind PhysicsBody::WantedKind() const {
  if (!rigidbody_) return Kind::Static;
  if (rigidbody_->isKinematic) return Kind::Kinematic;
  return rigidbody_->mass > 0 ? Kind::Dynamic : Kind::Static;
}

bool PhysicsBody::ShapeMatches(bool& trigger) {
  bool same = shapeBuilt_ && shapeKey_.size() == colliders_.size();
  bool all = !colliders_.empty();
  bool any = false;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    const Collider* c = colliders_[i];
    all = all && c->isTrigger;
    any = any || c->isTrigger;
    if (!same) continue;
    const ShapeKey& k = shapeKey_[i];
    same =
        k.center == c->center && k.params == c->shapeParams() && (k.collider == c || k.shape == c->shape());
  }
  if (any && !all) WarnMixedTriggers(*object_);
  trigger = all;
  if (!same) return false;
  // An unchanged transform version means an unchanged scale: no need to read it again.
  const Transform& t = object_->transform();
  const uint64_t version = t.version();
  if (version == shapeVersion_) return true;
  if (t.lossyScale() != shapeScale_) return false;
  shapeVersion_ = version;
  return true;
}

void PhysicsBody::RebuildShape() {
  glm::vec3 scale = object_->transform().lossyScale();
  shapeKey_.clear();
  shapeBuilt_ = true;
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders_.size()));
  // Built into the kept spare list (its capacity stays from the last rebuild), then swapped in.
  RecycledVector<std::unique_ptr<btCollisionShape>>& shapes = spareShapes_;
  shapes.clear();
  shapes.reserve(colliders_.size());
  shapeKey_.reserve(colliders_.size());
  for (const Collider* c : colliders_) {
    glm::vec4 p = c->shapeParams();
    shapeKey_.push_back({c, c->shape(), p, c->center});
    shapes.push_back(MakeShape(*c, scale));
    btTransform local(btQuaternion::getIdentity(), ToBullet(c->center * scale));
    compound->addChildShape(local, shapes.back().get());
  }
  shapeScale_ = scale;
  shapeVersion_ = object_->transform().version();
  if (!body_) {
    motion_ = std::make_unique<btDefaultMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0, motion_.get(), compound.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  } else {
    body_->setCollisionShape(compound.get());
  }
  // The old shapes go only after the body points at the new ones.
  compound_ = std::move(compound);
  shapes_.swap(shapes);
  spareShapes_.clear();
  massDirty_ = true;
}

void PhysicsBody::Configure(Kind kind, bool trigger) {
  kind_ = kind;
  trigger_ = trigger;
  layer_ = object_->layer();
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kind == Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (kind == Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body_->setCollisionFlags(flags);
  if (kind == Kind::Kinematic) {
    body_->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0);
  }
  if (kind != Kind::Dynamic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  massDirty_ = true;
}

void PhysicsBody::ApplySettings(glm::vec3 gravity) {
  float mass = kind_ == Kind::Dynamic ? rigidbody_->mass : 0.0f;
  if (massDirty_ || mass != mass_) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) compound_->calculateLocalInertia(mass, inertia);
    body_->setMassProps(mass, inertia);
    body_->updateInertiaTensor();
    mass_ = mass;
    massDirty_ = false;
  }
  if (kind_ != Kind::Dynamic) return;
  uint32_t c = rigidbody_->constraints;
  auto factor = [c](uint32_t x, uint32_t y, uint32_t z) {
    return btVector3(c & x ? 0 : 1, c & y ? 0 : 1, c & z ? 0 : 1);
  };
  body_->setLinearFactor(
      factor(Rigidbody::FreezePositionX, Rigidbody::FreezePositionY, Rigidbody::FreezePositionZ));
  body_->setAngularFactor(
      factor(Rigidbody::FreezeRotationX, Rigidbody::FreezeRotationY, Rigidbody::FreezeRotationZ));
  body_->setGravity(rigidbody_->useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
}

void PhysicsBody::PlaceAt(glm::vec3 position, glm::quat rotation) {
  btTransform t = ToBullet(position, rotation);
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  motion_->setWorldTransform(t);
}

void PhysicsBody::RememberPose() {
  const Transform& t = object_->transform();
  localPosition_ = t.localPosition();
  localRotation_ = t.localRotation();
  version_ = t.version();
}

void PhysicsBody::SyncPose(btDiscreteDynamicsWorld& world, bool forStep, bool joining) {
  Transform& t = object_->transform();
  bool moved = false;
  if (joining) {
    PlaceAt(t.position(), t.rotation());
  } else if (kind_ == Kind::Kinematic) {
    btTransform pose = ToBullet(t.position(), t.rotation());
    motion_->setWorldTransform(pose);
    // Before a step Bullet reads the motion state itself and derives the body's velocity.
    if (!forStep) body_->setWorldTransform(pose);
    moved = !forStep;
  } else if (kind_ == Kind::Static) {
    // An unmoved static body has nothing to hand on (joining and kind changes go above).
    if (t.version() == version_) return;
    PlaceAt(t.position(), t.rotation());
    moved = true;
  } else if (t.localPosition() != localPosition_ || t.localRotation() != localRotation_) {
    // The game moved the body itself (a parent's movement alone does not move a dynamic body).
    PlaceAt(t.position(), t.rotation());
    body_->activate(true);
    moved = true;
  }
  RememberPose();
  if (moved && inWorld_) world.updateSingleAabb(body_.get());
}

void PhysicsBody::Sync(btDiscreteDynamicsWorld& world, glm::vec3 gravity, bool forStep) {
  if (colliders_.empty()) {
    Leave(world);
    return;
  }
  bool trigger = false;
  const bool sameShape = ShapeMatches(trigger);
  // A static body whose colliders, settings and transform are as they were: nothing to hand on.
  if (sameShape && inWorld_ && !rigidbody_ && kind_ == Kind::Static && !massDirty_ && trigger == trigger_ &&
      object_->layer() == layer_ && object_->transform().version() == version_)
    return;
  bool fresh = !body_;
  bool rejoin = false;
  if (!sameShape) {
    RebuildShape();
    rejoin = true;
  }
  Kind kind = WantedKind();
  bool retype = fresh || kind != kind_ || trigger != trigger_ || object_->layer() != layer_;
  if ((rejoin || retype) && inWorld_) Leave(world);
  if (retype) {
    if (rigidbody_ && !rigidbody_->isKinematic && !(rigidbody_->mass >= 0))
      Log::Warn("Rigidbody on " + object_->Path() + " has a negative or undefined mass; it stays static");
    Configure(kind, trigger);
    // Only a dynamic body carries its velocity through a change of kind.
    if (kind != Kind::Dynamic && rigidbody_)
      rigidbody_->velocity_ = rigidbody_->angularVelocity_ = glm::vec3(0);
  }
  ApplySettings(gravity);
  // A body joining the world starts where its transform is.
  SyncPose(world, forStep, !inWorld_);
  if (!inWorld_) {
    world.addRigidBody(body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    inWorld_ = true;
    if (kind_ == Kind::Dynamic && rigidbody_) {
      glm::vec3 v = rigidbody_->velocity_ * FromBullet(body_->getLinearFactor());
      body_->setLinearVelocity(ToBullet(v));
      body_->setAngularVelocity(
          ToBullet(rigidbody_->angularVelocity_ * FromBullet(body_->getAngularFactor())));
    }
  }
}

void PhysicsBody::WriteBack() {
  if (!inWorld_ || kind_ != Kind::Dynamic) return;
  const btTransform& w = body_->getWorldTransform();
  Transform& t = object_->transform();
  t.SetPosition(FromBullet(w.getOrigin()));
  t.SetRotation(FromBullet(w.getRotation()));
  RememberPose();
}

void PhysicsBody::Leave(btDiscreteDynamicsWorld& world) {
  if (!inWorld_) return;
  if (rigidbody_ && kind_ == Kind::Dynamic) {
    rigidbody_->velocity_ = FromBullet(body_->getLinearVelocity());
    rigidbody_->angularVelocity_ = FromBullet(body_->getAngularVelocity());
  }
  // Bodies resting on this one must notice that it went.
  btDispatcher* d = world.getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == body_.get()   ? m->getBody1()
                                     : m->getBody1() == body_.get() ? m->getBody0()
                                                                    : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
  world.removeRigidBody(body_.get());
  inWorld_ = false;
}

}  // namespace ostrel
