#pragma once
// The pause menu of the stacking game: continue playing, or go home without keeping the tower.
#include "platform/UI.h"
#include "stacking/PanelBase.h"

class GameOverPanel;

class MenuPanel : public PanelBase {
 public:
  void Show() override;
  void Hide() override;
  void OnBackHomeButtonClick();
  void OnContinueButtonClick();

  std::string_view TypeName() const override { return "MenuPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<GameOverPanel> _gameOverPanel;
  ostrel::Ref<ostrel::Image> bg01;
  ostrel::Ref<ostrel::Transform> bg02;
};
