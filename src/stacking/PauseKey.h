#pragma once
// The desktop's Escape key for the stacking game: pauses while playing and continues from the
// pause menu, by pressing the very buttons a player would tap.
#include "platform/UI.h"

class PauseKey : public ostrel::Component {
 public:
  void OnUpdate() override;
  std::string_view TypeName() const override { return "PauseKey"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Button> pauseButton;
  ostrel::Ref<ostrel::Button> continueButton;
};
