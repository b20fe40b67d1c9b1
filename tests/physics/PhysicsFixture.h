/*
 * Settings are reset before and after each test, so ignored layer pairs cannot leak into another
 * test. A box from MakeBox has only a collider and stays put until MakeBody gives it a Rigidbody.
 */
#pragma once
// Physics tests: a clean world with default physics settings, box makers and a component that
// records the contact and trigger reports its object gets.
#include <cmath>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

class PhysicsFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Physics::ResetSettings();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Physics::ResetSettings();
  }
  // Time is counted in steps of 1/60 s, rounded to the nearest whole step: 0.5 s is 30 steps.
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

 public:
  static SceneObject& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                              int layer = 0, Transform* parent = nullptr) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    // The size goes to the collider and leaves the transform's scale alone, so tests can scale a
    // box separately.
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }
  static Rigidbody& MakeBody(SceneObject& o, float mass = 1, bool kinematic = false) {
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.isKinematic = kinematic;
    return rb;
  }
};

struct Recorder : Component {
  std::vector<Contact> contacts;
  // Contacts are stored by value, but these are borrowed pointers, good only while the colliders
  // exist.
  std::vector<Collider*> triggers;
  void OnContactEnter(const Contact& c) override { contacts.push_back(c); }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
  std::string_view TypeName() const override { return "Recorder"; }
};

}  // namespace ostrel::test
