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

namespace {
constexpr const char* kReviveClick = "6003 Build Revive Click";
constexpr const char* kReviveFinish = "6004 Build Revive video finish";
constexpr const char* kReviveNoFinish = "6005 Build Revive video No finish";
constexpr const char* kReviveContentClick = "6006 Build Revive video content click";
}  // namespace

void GameOverRevive::OnADButtonClick(GameOverPanel& panel) {
  ClickManager::Click(kReviveClick);
  ADManager* ad = ADManager::Instance();
  if (!ad) {
    Log::Warn("revive: no ad placements in the scene");
    return;
  }
  Ref<GameOverPanel> self(&panel);
  ad->PlayAd(
      [self](bool isSucceed) {
        if (self) OnAdResult(*self, isSucceed);
      },
      [] { ClickManager::Click(kReviveContentClick); });
}

void GameOverRevive::OnAdResult(GameOverPanel& panel, bool isSucceed) {
  if (!isSucceed) {
    Log::Dev("===============广告提前关闭");
    ClickManager::Click(kReviveNoFinish);
    // The camera pan over the tower is already running behind the game-over screen.
    if (panel.winPanel) panel.winPanel->Show(false, false);
    panel.Hide();
    return;
  }
  Log::Dev("===============广告奖励");
  ClickManager::Click(kReviveFinish);
  if (auto* camera = CamerMove::Instance()) camera->MoveStartMovePos();
  auto* stack = FloorManager::Instance();
  if (stack && stack->_playingPanel) stack->_playingPanel->Show();
  panel.Hide();
  // Hide clears the count, so it is raised afterwards: one revive per stacking game.
  panel.showCount += 1;
}
