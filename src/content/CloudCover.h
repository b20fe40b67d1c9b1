#pragma once
// The cloud transition between the city and the stacking game: clouds swell over the screen and
// thin out. It plays from the start whenever its object becomes active.
#include <vector>

#include "platform/Scene.h"
#include "platform/UI.h"

namespace ostrel {

class CloudCover : public Component {
 public:
  std::vector<Ref<Image>> clouds;
  float swell = 0.3f;  // seconds to cover the screen
  float thin = 0.5f;   // seconds to clear it again

  void OnEnable() override;
  std::string_view TypeName() const override { return "CloudCover"; }
  void Describe(FieldWriter& out) const override;
};

}  // namespace ostrel
