#include "ads/GameOverRevive.h"

#include "ads/ADManager.h"
#include "analytics/ClickManager.h"
#include "platform/App.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/GameOverPanel.h"
#include "stacking/PlayingPanel.h"
#include "stacking/WinPanel.h"

using namespace ostrel;

void GameOverRevive::OnADButtonClick(GameOverPanel& panel) {
  // One offer, one request: further taps while the video is on its way do nothing.
  if (panel._isAdPending) return;
  ClickManager::Click(ClickManager::_6003);
  ADManager* ad = ADManager::Instance();
  if (!ad) {
    Log::Warn("revive: no ad placements in the scene");
    return;
  }
  panel._isAdPending = true;
  Ref<GameOverPanel> self(&panel);
  ad->PlayAd(
      [self](bool isSucceed) {
        if (self) OnAdResult(*self, isSucceed);
      },
      [] { ClickManager::Click(ClickManager::_6006); });
}

void GameOverRevive::OnAdResult(GameOverPanel& panel, bool isSucceed) {
  // The player may have left the game-over screen while the video played; a late answer must not
  // revive a game that is already over.
  if (!panel.isShow) {
    Log::Warn("revive: the video answered after the game-over screen was left; ignored");
    return;
  }
  if (!isSucceed) {
    Log::Dev("===============广告提前关闭");
    ClickManager::Click(ClickManager::_6005);
    // The camera pan over the tower is already running behind the game-over screen.
    if (panel.winPanel) panel.winPanel->Show(false, false);
    panel.Hide();
    return;
  }
  Log::Dev("===============广告奖励");
  ClickManager::Click(ClickManager::_6004);
  if (auto* camera = CamerMove::Instance()) camera->MoveStartMovePos();
  auto* stack = FloorManager::Instance();
  if (stack && stack->_playingPanel) stack->_playingPanel->Show();
  panel.Hide();
  // Hide clears the count, so it is raised afterwards: one revive per stacking game.
  panel.showCount += 1;
}
