/*
 * Opens and closes the pause menu and handles its two ways out. Both button handlers finish with
 * Hide, after the start scene or the playing panel has been asked for.
 */
#include "stacking/MenuPanel.h"

#include "analytics/ClickManager.h"
#include "flow/Z_GameManager.h"
#include "stacking/DialogEntrance.h"
#include "stacking/FloorManager.h"
#include "stacking/GameOverPanel.h"
#include "stacking/PlayingPanel.h"

using namespace ostrel;

void MenuPanel::Show() {
  auto* stack = FloorManager::Instance();
  ClickManager::ClickRecordInt(ClickManager::_1024, stack ? stack->CurrentHeight() : 0);
  PanelBase::Show();
  DialogEntrance::Play(bg01.get(), bg02.get(), 0);
}

void MenuPanel::Hide() {
  // The entrance is stopped while the panel is still active; the base then switches the whole
  // object off.
  DialogEntrance::Stop(bg01.get(), bg02.get());
  PanelBase::Hide();
}

void MenuPanel::OnBackHomeButtonClick() {
  // Leaving gives up this tower, so the next stacking game may revive again.
  if (_gameOverPanel) _gameOverPanel->showCount = 0;
  ClickManager::Click(ClickManager::_1025);
  if (auto* game = Z_GameManager::Instance()) game->ShowStartScene(false);
  Hide();
}

void MenuPanel::OnContinueButtonClick() {
  auto* stack = FloorManager::Instance();
  // The playing panel's Show also ends a combo time that is still running, so a combo does not
  // outlast the pause.
  if (stack && stack->_playingPanel) stack->_playingPanel->Show();
  if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::Playing;
  Hide();
}

void MenuPanel::Describe(FieldWriter& out) const {
  PanelBase::Describe(out);
  OSTREL_FIELDS(out, _gameOverPanel, bg01, bg02);
}
