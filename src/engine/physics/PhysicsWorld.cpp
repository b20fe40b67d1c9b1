// The Bullet world behind the physics facility: body bookkeeping, the broadphase filter (layer
// matrix, triggers, at least one dynamic body) and the fixed step with its reports.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletMemory.h"
#include "platform/App.h"

namespace ostrel {

namespace {
PhysicsBody* BodyOfProxy(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

// Decides which pairs the dispatcher makes contacts for. Triggers never do: their overlaps are
// tested separately, so kinematic and static bodies can enter them too.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    PhysicsBody* a = BodyOfProxy(p0);
    PhysicsBody* b = BodyOfProxy(p1);
    if (!a || !b || a->trigger() || b->trigger()) return false;
    if (a->kind() != PhysicsBody::Kind::Dynamic && b->kind() != PhysicsBody::Kind::Dynamic) return false;
    return Physics::LayersCollide(a->layer(), b->layer());
  }
};

// Static bodies cannot move during a step, and their bounds are brought up to date when they
// join the world or when the game moves them (PhysicsBody::SyncPose), so the per-step bounds pass
// leaves them alone.
struct DynamicsWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      // Bullet marks every body of no mass static, kinematic ones too; those do move.
      if (o->isStaticObject() && !o->isKinematicObject()) continue;
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }
};
}  // namespace

struct PhysicsWorld::Bullet {
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Bullet() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own (none when useGravity is off)
  }
};

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* instance = new PhysicsWorld();
  return *instance;
}

PhysicsWorld::PhysicsWorld() {
  UseRecycledBulletMemory();  // before the first Bullet object
  ResetSettings();
}
PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld* PhysicsWorld::dynamics() const {
  return bullet_ ? &bullet_->world : nullptr;
}

int PhysicsWorld::bodyCount() {
  SyncAll();
  Compact();
  return static_cast<int>(
      std::count_if(bodies_.begin(), bodies_.end(), [](auto& b) { return b->inWorld(); }));
}

void PhysicsWorld::Compact() {
  if (!holes_) return;
  holes_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
}

void PhysicsWorld::ResetSettings() {
  gravity_ = {0, -9.81f, 0};
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
  RejoinAll();
}

void PhysicsWorld::SetLayerMask(int layer, uint32_t mask) {
  if (layerMasks_[layer & 31] == mask) return;
  layerMasks_[layer & 31] = mask;
  RejoinAll();
}

void PhysicsWorld::RejoinAll() {
  if (!bullet_) return;
  Compact();
  for (auto& b : bodies_) b->Leave(bullet_->world);
}

// --- bodies --------------------------------------------------------------------------------

PhysicsBody* PhysicsWorld::BodyOf(SceneObject& object) const {
  for (auto& c : object.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->body_) return col->body_;
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->body_) return rb->body_;
  }
  return nullptr;
}

PhysicsBody& PhysicsWorld::NewBody(SceneObject& object) {
  if (liveBodies_ == 0) {
    // A fresh Bullet world: no caches or pair orders left over from earlier scenes.
    bodies_.clear();
    holes_ = false;
    contacts_.Clear();
    bullet_.reset();
    bullet_ = std::make_unique<Bullet>();
  }
  ++liveBodies_;
  bodies_.push_back(std::make_unique<PhysicsBody>(object, nextId_++));
  bodies_.back()->slot = bodies_.size() - 1;
  return *bodies_.back();
}

void PhysicsWorld::DropIfEmpty(PhysicsBody& body) {
  if (body.empty() || body.colliderCount() == 0) {
    if (bullet_) body.Leave(bullet_->world);
  }
  if (!body.empty()) return;
  if (body.slot >= bodies_.size() || bodies_[body.slot].get() != &body) return;
  bodies_[body.slot].reset();
  holes_ = true;
  --liveBodies_;
}

void PhysicsWorld::Attach(Collider& c) {
  if (c.body_) return;
  static bool warned = false;
  for (Transform* p = c.transform().parent(); p && !warned && !c.GetComponent<Rigidbody>(); p = p->parent()) {
    if (p->gameObject().GetComponent<Rigidbody>()) {
      Log::Warn("collider on " + c.gameObject().Path() +
                " is a static body of its own, not part of the Rigidbody on " + p->gameObject().Path());
      warned = true;
    }
  }
  PhysicsBody* body = BodyOf(c.gameObject());
  if (!body) body = &NewBody(c.gameObject());
  body->AddCollider(c);
  c.body_ = body;
}

void PhysicsWorld::Detach(Collider& c) {
  PhysicsBody* body = c.body_;
  if (!body) return;
  c.body_ = nullptr;
  body->RemoveCollider(c);
  // Out of the world at once: the object may be on its way to destruction.
  DropIfEmpty(*body);
}

void PhysicsWorld::Attach(Rigidbody& rb) {
  if (rb.body_) return;
  PhysicsBody* body = BodyOf(rb.gameObject());
  if (!body) body = &NewBody(rb.gameObject());
  body->SetRigidbody(&rb);
  rb.body_ = body;
}

void PhysicsWorld::Detach(Rigidbody& rb) {
  PhysicsBody* body = rb.body_;
  if (!body) return;
  if (bullet_) body->Leave(bullet_->world);  // keeps the velocity for a later return
  rb.body_ = nullptr;
  body->SetRigidbody(nullptr);
  DropIfEmpty(*body);
}

// --- stepping ------------------------------------------------------------------------------

void PhysicsWorld::Sync(PhysicsBody& body) {
  if (bullet_) body.Sync(bullet_->world, gravity_, false);
}

void PhysicsWorld::SyncAll(bool forStep) {
  if (!bullet_) return;
  Compact();
  for (auto& b : bodies_) b->Sync(bullet_->world, gravity_, forStep);
}

void PhysicsWorld::FixedStep(float dt) {
  if (!bullet_ || liveBodies_ == 0) return;
  SyncAll(true);
  bullet_->world.stepSimulation(dt, 0);
  for (auto& b : bodies_) b->WriteBack();
  contacts_.Scan(bullet_->world, bodies_);
  contacts_.Dispatch();
}

// --- facade settings -----------------------------------------------------------------------

bool Physics::LayersCollide(int a, int b) {
  const PhysicsWorld& w = PhysicsWorld::Get();
  return (w.layerMask(a) >> (b & 31) & 1u) && (w.layerMask(b) >> (a & 31) & 1u);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warn("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
              std::to_string(b));
    return;
  }
  PhysicsWorld& w = PhysicsWorld::Get();
  auto set = [&](int x, int y) {
    uint32_t m = w.layerMask(x);
    w.SetLayerMask(x, ignore ? m & ~(1u << y) : m | (1u << y));
  };
  set(a, b);
  set(b, a);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return !LayersCollide(a, b);
}

glm::vec3 Physics::gravity() {
  return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(glm::vec3 g) {
  PhysicsWorld::Get().SetGravity(g);
}
void Physics::ResetSettings() {
  PhysicsWorld::Get().ResetSettings();
}
int Physics::BodyCount() {
  return PhysicsWorld::Get().bodyCount();
}

}  // namespace ostrel
