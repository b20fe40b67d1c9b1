#pragma once
// The cloud transition between the city and the stacking game: clouds swell over the screen, hold
// and thin out. It plays from the start whenever its object becomes active.
//
// A scene change plays two covers back to back, one closing over the old scene and one opening on
// the new, with the first switched off as the second comes on. A cover that comes on while the
// screen is covered by another starts covered and only thins, so the change reads as one puff.
#include <vector>

#include "platform/Scene.h"
#include "platform/UI.h"

namespace ostrel {

class CloudCover : public Component {
 public:
  std::vector<Ref<Image>> clouds;
  float swell = 0.3f;  // seconds to cover the screen
  float hold = 0.4f;   // seconds the screen stays covered before the clouds thin
  float thin = 0.5f;   // seconds to clear it again

  // Whether a cover enabled now would take over a covered screen.
  static bool ScreenCovered();

  void OnEnable() override;
  void OnDisable() override;
  std::string_view TypeName() const override { return "CloudCover"; }
  void Describe(FieldWriter& out) const override;
};

}  // namespace ostrel
