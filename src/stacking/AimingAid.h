#pragma once
// Helps the aim of the hanging floor: its drop guide hangs plumb instead of swinging with the
// floor, and a soft shadow of the floor falls on the tower's top right under it. Looks only.
#include "platform/Scene.h"

class AimingAid : public ostrel::Component {
 public:
  void OnLateUpdate() override;
  std::string_view TypeName() const override { return "AimingAid"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::SceneObject> shadow;  // a unit square lying flat, scaled to the floor
};
