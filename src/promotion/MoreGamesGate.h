#pragma once
// Keeps the "More Games" entry out of sight while no recommendation service address is stored:
// the panel would only say "Network Error". The entry stays built and keeps its timing; it is just
// see-through and ignores taps. Checked each time the home view shows it.
#include "platform/Scene.h"

namespace GameCenter::GameCenterButton {

class MoreGamesGate : public ostrel::Component {
 public:
  void OnEnable() override;
  std::string_view TypeName() const override { return "MoreGamesGate"; }
  void Describe(ostrel::FieldWriter& out) const override;

  static bool ServiceConfigured();

 private:
  bool _shown = false;  // as last decided
};

}  // namespace GameCenter::GameCenterButton
