// Contact-enter from the dispatcher's manifolds; trigger-enter from a contact test of each trigger
// body. Pairs are keyed by body ids, so a body that leaves and comes back is a new pair.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace ostrel {

namespace {
// Reads the user pointer as the owning PhysicsBody; null means the object has none, and callers
// skip it.
PhysicsBody* BodyOfObject(const btCollisionObject* o) {
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// Everything a trigger body overlaps that may report: the other side or this one has a
// Rigidbody, and the layers meet.
struct TriggerProbe : btCollisionWorld::ContactResultCallback {
  PhysicsBody& self;
  std::vector<ContactTracker::Found>& out;
  TriggerProbe(PhysicsBody& s, std::vector<ContactTracker::Found>& o) : self(s), out(o) {}

  // Turns a pair away before contact points are computed: the body itself, objects without a
  // PhysicsBody, two bodies that both lack a Rigidbody, and layers that do not meet.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    PhysicsBody* other = BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!other || other == &self) return false;
    if (!self.rigidbody() && !other->rigidbody()) return false;
    return Physics::LayersCollide(self.layer(), other->layer());
  }
  // Called per contact point. The first point closer than kTouchDistance records the other body
  // and both child indices; later points on the same body are dropped. Bullet may pass the two
  // objects in either order, so the indices are sorted by which one is self.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() >= ContactTracker::kTouchDistance) return 0;
    bool selfFirst = w0->getCollisionObject() == self.bullet();
    PhysicsBody* other = BodyOfObject((selfFirst ? w1 : w0)->getCollisionObject());
    if (!other) return 0;
    for (const auto& f : out)
      if (f.other == other) return 0;
    out.push_back({other, selfFirst ? index0 : index1, selfFirst ? index1 : index0});
    return 0;
  }
};
}  // namespace

ContactTracker::ContactTracker() {
  // Room for far more pairs than a game's tower and city make at once, so a step never grows a list.
  constexpr size_t kPairRoom = 1024;
  for (auto* list : {&touching_, &nextTouching_, &overlapping_, &nextOverlapping_}) list->reserve(kPairRoom);
  events_.reserve(kPairRoom);
  receivers_.reserve(64);
  found_.reserve(kPairRoom);
}

// Forgets the known pairs too, so those still in contact at the next Scan are reported as new.
void ContactTracker::Clear() {
  touching_.clear();
  overlapping_.clear();
  events_.clear();
}

// Replaces the event list, so Dispatch has to run before the next Scan or the undelivered events
// are lost. Both scans append to it, contacts ahead of triggers.
void ContactTracker::Scan(btDiscreteDynamicsWorld& world,
                          const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
  events_.clear();
  ScanContacts(world);
  ScanTriggers(world, bodies);
}

// Compares this step's pairs with those of the last one; a pair missing from touching_ becomes an
// event. A new pair must come closer than kTouchDistance, but a known one stays as long as its
// manifold has a point, so jitter around the limit does not report it again.
void ContactTracker::ScanContacts(btDiscreteDynamicsWorld& world) {
  nextTouching_.clear();
  btDispatcher* d = world.getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    PhysicsBody* a = BodyOfObject(m->getBody0());
    PhysicsBody* b = BodyOfObject(m->getBody1());
    if (!a || !b || m->getNumContacts() == 0) continue;
    Key key = MakeKey(a->id(), b->id());
    // touching_ is sorted, nextTouching_ is not until the loop ends, hence the two kinds of
    // search. The second keeps several manifolds of one pair from making several events.
    bool known = std::binary_search(touching_.begin(), touching_.end(), key) ||
                 std::find(nextTouching_.begin(), nextTouching_.end(), key) != nextTouching_.end();
    // The smallest distance is the deepest point, as penetration is negative: 0.01, -0.03, -0.01
    // picks index 1.
    int deepest = 0;
    for (int p = 1; p < m->getNumContacts(); ++p)
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    if (!known && pt.getDistance() >= kTouchDistance) continue;  // near, not yet touching
    nextTouching_.push_back(key);
    if (known) continue;
    Event e;
    e.a = a->ColliderAt(pt.m_index0);
    e.b = b->ColliderAt(pt.m_index1);
    e.point = (FromBullet(pt.getPositionWorldOnA()) + FromBullet(pt.getPositionWorldOnB())) * 0.5f;
    // Bullet's normal on B points towards A, so it is the direction that pushes A away.
    e.normalOnA = FromBullet(pt.m_normalWorldOnB);
    events_.push_back(std::move(e));
  }
  // A known pair is pushed once per manifold; sorting brings the repeats together for unique and
  // readies the list for the next scan's binary search.
  std::sort(nextTouching_.begin(), nextTouching_.end());
  nextTouching_.erase(std::unique(nextTouching_.begin(), nextTouching_.end()), nextTouching_.end());
  touching_.swap(nextTouching_);
}

void ContactTracker::ScanTriggers(btDiscreteDynamicsWorld& world,
                                  const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
  nextOverlapping_.clear();
  for (const auto& body : bodies) {
    if (!body->trigger() || !body->inWorld()) continue;
    found_.clear();
    TriggerProbe probe(*body, found_);
    world.contactTest(body->bullet(), probe);
    for (const Found& f : found_) {
      Key key = MakeKey(body->id(), f.other->id());
      // Checked before the push, so the list holds no repeats and needs no unique after its sort.
      if (std::find(nextOverlapping_.begin(), nextOverlapping_.end(), key) != nextOverlapping_.end())
        continue;
      nextOverlapping_.push_back(key);
      if (std::binary_search(overlapping_.begin(), overlapping_.end(), key)) continue;
      Event e;
      e.trigger = true;
      e.a = body->ColliderAt(f.selfChild);
      e.b = f.other->ColliderAt(f.otherChild);
      events_.push_back(std::move(e));
    }
  }
  std::sort(nextOverlapping_.begin(), nextOverlapping_.end());
  overlapping_.swap(nextOverlapping_);
}

void ContactTracker::Dispatch() {
  // Handlers may add events' bodies back or take them away; each report checks what is left.
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy, because a handler may change events_ while this event is being delivered. Both
    // colliders are tested again before the second report, since the first side's handlers may
    // have ended either one.
    Event e = events_[i];
    if (e.a && e.b) Deliver(*e.a, *e.b, e, true);
    if (e.a && e.b) Deliver(*e.b, *e.a, e, false);
  }
  events_.clear();
}

// Reports one side of an event to the components of self's object. Those enabled now are gathered
// first, so handlers can add or remove components without disturbing the loop.
void ContactTracker::Deliver(Collider& self, Collider& other, const Event& e, bool sideA) {
  SceneObject& o = self.gameObject();
  if (!o.activeInHierarchy() || o.destroyQueued()) return;
  receivers_.clear();
  for (const auto& c : o.components())
    if (c->enabled()) receivers_.emplace_back(c.get());
  std::vector<Ref<Component>> receivers;
  // A nested delivery then fills its own list and leaves the one being walked alone.
  receivers.swap(receivers_);  // a handler may cause another delivery
  Contact contact;
  contact.collider = &other;
  contact.rigidbody = other.attachedRigidbody();
  contact.point = e.point;
  // Each side gets the normal pointing towards itself: (0, 1, 0) for A becomes (0, -1, 0) for B.
  contact.normal = sideA ? e.normalOnA : -e.normalOnA;
  Ref<Collider> otherRef(&other);
  for (const Ref<Component>& r : receivers) {
    // Losing the other collider or deactivating the object ends the delivery; a component that is
    // gone is merely skipped.
    if (!otherRef || !o.activeInHierarchy()) break;
    if (!r) continue;
    if (e.trigger)
      r->OnTriggerEnter(other);
    else
      r->OnContactEnter(contact);
  }
  receivers.clear();
  receivers_.swap(receivers);  // keep the capacity
}

}  // namespace ostrel
