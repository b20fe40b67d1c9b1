#pragma once
// The base of the stacking game's screens: shown or hidden as a whole.
#include "platform/Scene.h"

class PanelBase : public ostrel::Component {
 public:
  virtual void Show();
  virtual void Hide();
  void Describe(ostrel::FieldWriter& out) const override;

  bool isShow = false;  // scene data sets the start value
};
