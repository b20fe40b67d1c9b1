#pragma once
// The result screen's game side: height and population of the tower, the camera pan, the events
// and the timer read; its continue hands the tower to the city.
#include "platform/UI.h"
#include "stacking/PanelBase.h"

class WinPanel : public PanelBase {
 public:
  void Show(bool isCompleted, bool isPlayAnim);
  void Hide() override;
  void OnContinueButtonClick();

  std::string_view TypeName() const override { return "WinPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Text> _heightTxt;
  ostrel::Ref<ostrel::Text> _populationTxt;
  int _currentHeight = 0;
  int _currentScore = 0;

 private:
  using PanelBase::Show;
};
