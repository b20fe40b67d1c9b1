#pragma once
// The placement effect's puff waits for the tower: a placed tower drops onto its cell, and the
// smoke plays as it touches down, not as the drop starts. The puff then lives on the cell for its
// own length, whatever becomes of the effect object that carried it.
#include "platform/Scene.h"

namespace ostrel {

class TouchDownPuff : public Component {
 public:
  Ref<SceneObject> puff;  // inactive until the tower touches; an EffectBurst that removes itself
  float touch = 0.25f;    // world height over the cell at which the tower counts as down
  bool fired = false;

  void OnLateUpdate() override;
  std::string_view TypeName() const override { return "TouchDownPuff"; }
  void Describe(FieldWriter& out) const override;
};

}  // namespace ostrel
