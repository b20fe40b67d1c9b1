#pragma once
// The game-over screen's game side: the revive offer when a rewarded advertisement is ready and
// none was taken yet, else straight to the result screen; declining hands the tower over.
#include "platform/UI.h"
#include "stacking/PanelBase.h"

class WinPanel;

class GameOverPanel : public PanelBase {
 public:
  static constexpr const char* kSliderTweenId = "GameOverSlider";

  void Show() override;
  void Hide() override;
  void OnContinueButtonClick();

  std::string_view TypeName() const override { return "GameOverPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Text> _completedTxt;
  ostrel::Ref<ostrel::Text> _heightTxt;
  ostrel::Ref<ostrel::Text> _populationTxt;
  ostrel::Ref<ostrel::Image> _sliderImage;
  ostrel::Ref<ostrel::SceneObject> continueButtonObj;
  ostrel::Ref<WinPanel> winPanel;
  int showCount = 0;
  int _currentHeight = 0;
  int _targetHeight = 0;
  int _currentScore = 0;
  // A revive video was asked for and has not answered; a second tap must not ask again.
  bool _isAdPending = false;
};
