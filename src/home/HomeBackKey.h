#pragma once
// Esc on the home screen and the street screen: presses the first of its buttons that the player
// could press now, so the key closes the dialog on top or flies back home, and does nothing while
// none of them is on screen (the stacking game has its own key).
#include <functional>
#include <vector>

#include "platform/Scene.h"
#include "platform/UI.h"

class HomeBackKey : public ostrel::Component {
 public:
  std::vector<ostrel::Ref<ostrel::Button>> buttons;  // topmost dialog first
  // Asked at each press, before `buttons`: the close of a panel drawn above every home dialog
  // that lives on a persistent object of its own, so it may outlast this scene's copy.
  std::function<ostrel::Button*()> aboveAll;

  void OnUpdate() override;
  std::string_view TypeName() const override { return "HomeBackKey"; }
  void Describe(ostrel::FieldWriter& out) const override;
};
