#pragma once
// The hint pill of the home view ("Tap a district to build") answers its own tap: it flies into
// the first open district, as a tap on that district would.
#include "home/StartPanel.h"
#include "platform/Scene.h"

class HomeHint : public ostrel::Component {
 public:
  ostrel::Ref<StartPanel> home;

  // 0-based id of the first district whose lock mark is off; -1 when every one is locked.
  static int FirstOpenDistrict(const StartPanel& home);
  // Bound to the pill's button. Ignored while the home view takes no taps (a dialog or a flight).
  void OnClick();

  std::string_view TypeName() const override { return "HomeHint"; }
  void Describe(ostrel::FieldWriter& out) const override;
};
