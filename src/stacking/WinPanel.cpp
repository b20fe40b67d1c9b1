/*
 * Collects the round's results when the win screen opens and leads to the start scene when the
 * player continues. Show reads the tower and crane, records the events, stops the timer and fills
 * the texts before it calls PanelBase::Show; OnContinueButtonClick hides the panel and then hands
 * over to Z_GameManager. Managers fetched through Instance() may be absent: their step is then
 * skipped, or their value counts as zero.
 */
#include "stacking/WinPanel.h"

#include "analytics/ClickManager.h"
#include "analytics/QuillfinSDK.h"
#include "city/Q_GameManager.h"
#include "flow/Z_GameManager.h"
#include "home/AudioManager.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

void WinPanel::Show(bool /*isCompleted: the screen looks the same either way*/, bool isPlayAnim) {
  if (auto* audio = AudioManager::Instance()) audio->PlaySound("fx_tower_complete");
  if (isPlayAnim)
    if (auto* camera = CamerMove::Instance()) camera->MoveLoop(1);
  auto* stack = FloorManager::Instance();
  auto* crane = JORVPlayerController::Instance();
  _currentHeight = stack ? std::ssize(stack->floorList) : 0;
  _currentScore = crane ? crane->Score() : 0;
  ClickManager::ClickRecordInt(ClickManager::_1021, _currentScore, crane ? crane->_starNum : 0);
  // Without a current building there is no id to report, so no quest event is logged.
  if (auto* city = Q_GameManager::Instance(); city && city->curBuildData)
    QuillfinSDK::LogQuestCompleted(city->curBuildData->buildId);
  if (auto* game = Z_GameManager::Instance()) {
    game->timer.StopTimer();
    ClickManager::ClickRecordInt(ClickManager::_1022, 1, game->timer.GetTime());
  }
  if (_heightTxt) _heightTxt->SetText(std::to_string(_currentHeight));
  if (_populationTxt) _populationTxt->SetText(std::to_string(_currentScore));
  PanelBase::Show();
}

void WinPanel::Hide() {
  PanelBase::Hide();
}

void WinPanel::OnContinueButtonClick() {
  Hide();
  if (auto* game = Z_GameManager::Instance()) game->ShowStartScene(true);
}

void WinPanel::Describe(FieldWriter& out) const {
  PanelBase::Describe(out);
  OSTREL_FIELDS(out, _heightTxt, _populationTxt, _currentHeight, _currentScore);
}
