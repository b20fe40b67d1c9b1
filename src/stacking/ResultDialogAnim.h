#pragma once
// The look of a result screen (win or game over): whenever the screen is shown, the stars reset,
// the dialog makes its entrance after the result delay and the stars earned in the stacking game
// appear; hiding the screen stops it all.
#include <vector>

#include "platform/Routine.h"
#include "platform/UI.h"
#include "stacking/DialogEntrance.h"

class ResultDialogAnim : public ostrel::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  std::string_view TypeName() const override { return "ResultDialogAnim"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Image> bg01;
  ostrel::Ref<ostrel::Transform> bg02;
  std::vector<ostrel::Ref<ostrel::Transform>> starList;
  std::vector<ostrel::Ref<ostrel::SceneObject>> starEffectList;
  float delay = DialogEntrance::kResultDelay;
};
