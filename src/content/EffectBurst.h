#pragma once
// A short effect made of pieces that fly out from the object's origin, grow and shrink away.
// It plays from the start whenever its object becomes active, so re-activating it restarts it.
#include <vector>

#include "platform/RecycledMemory.h"
#include "platform/Scene.h"

namespace ostrel {

class EffectBurst : public Component {
 public:
  struct Piece {
    Ref<Transform> transform;
    glm::vec3 origin{0};
    glm::vec3 velocity{0};  // units per second, slowed by `drag`
    float size = 1;         // largest scale
    bool moves = true;      // false for interface pieces, which their layout places
  };
  ostrel::RecycledVector<Piece> pieces;  // recycled: every crowd figure brings a burst
  float duration = 0.8f;
  float drag = 2.5f;        // per second
  float gravity = 0;        // units per second squared, downwards
  float growShare = 0.25f;  // part of the duration spent growing
  bool loop = false;
  bool destroyWhenDone = false;  // a one-off burst that removes its object when it has played

  void OnEnable() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "EffectBurst"; }
  void Describe(FieldWriter& out) const override;

 private:
  void Apply();
  float time_ = 0;
};

}  // namespace ostrel
