#pragma once
// A stacking floor: drops when the crane lets go and, at its first touch with the tower or the
// ground, decides the outcome: a miss that falls away, or a graded landing handed to the stack.
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "stacking/FloorInfo.h"
#include "stacking/LandingGrade.h"

class Floor : public ostrel::Component {
 public:
  void Init(const ostrel::Prefab& goldenEffect, FloorType floorType, float combo01, float combo03);
  // Lets the floor fall with a sideways push from the crane's last horizontal step.
  void SetDown(float xAddForec);
  ostrel::Routine DestroyFloor(FloorDir dirValue, float animTime);

  void OnContactEnter(const ostrel::Contact& contact) override;
  std::string_view TypeName() const override { return "Floor"; }
  void Describe(ostrel::FieldWriter& out) const override;

  LandingDivisors divisors() const { return {_destroy, _score00, _score03, _score02}; }

  FloorInfo _info;
  ostrel::Ref<ostrel::Rigidbody> _rigidbody;
  ostrel::Ref<ostrel::Collider> _collider;
  float _destroy = 2;
  float _score00 = 3.5f;
  float _score03 = 8;
  float _score02 = 6.5f;
  bool _isDown = false;

 private:
  void Freeze();
  void AfterLanding(bool groundFloor);
  bool _decided = false;
};
