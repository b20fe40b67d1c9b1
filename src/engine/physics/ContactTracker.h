#pragma once
// Engine-internal: which pairs of bodies touch or overlap after each step, and the contact-enter
// and trigger-enter reports for the pairs that are new.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Physics.h"

class btDiscreteDynamicsWorld;

namespace ostrel {

class PhysicsBody;

class ContactTracker {
 public:
  // A pair touches when a contact point is closer than this (Bullet also keeps points that are
  // merely near); it stays touching while Bullet keeps any point for it.
  static constexpr float kTouchDistance = 1e-3f;

  ContactTracker();

  // Collects the new pairs after a step.
  void Scan(btDiscreteDynamicsWorld& world, const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
  // Calls the handlers of the new pairs. Handlers may change or destroy anything.
  void Dispatch();
  void Clear();

  // A body that a trigger body overlaps, with the compound children that meet.
  struct Found {
    PhysicsBody* other;
    int selfChild, otherChild;
  };

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Event {
    bool trigger = false;
    Ref<Collider> a, b;
    glm::vec3 point{0};
    glm::vec3 normalOnA{0};  // from b toward a
  };
  static Key MakeKey(uint64_t x, uint64_t y) { return x < y ? Key{x, y} : Key{y, x}; }
  void ScanContacts(btDiscreteDynamicsWorld& world);
  void ScanTriggers(btDiscreteDynamicsWorld& world, const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
  void Deliver(Collider& self, Collider& other, const Event& e, bool sideA);

  std::vector<Key> touching_, nextTouching_;
  std::vector<Key> overlapping_, nextOverlapping_;
  std::vector<Event> events_;
  std::vector<Ref<Component>> receivers_;
  std::vector<Found> found_;
};

}  // namespace ostrel
