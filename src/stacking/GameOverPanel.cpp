/*
 * Chooses between a revive offer and the result screen when a stacking game is lost. Show makes
 * the offer only if showCount is zero and a rewarded advertisement is cached; otherwise it opens
 * the result screen and leaves this panel unopened. The offer copies height and score from the
 * stack and the crane, then runs a slider down. Hide stops that slider and clears the state for
 * the next game.
 */
#include "stacking/GameOverPanel.h"

#include "ads/ADManager.h"
#include "analytics/ClickManager.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Tween.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/WinPanel.h"

using namespace ostrel;

void GameOverPanel::Show() {
  auto* ad = ADManager::Instance();
  bool cached = ad && ad->IsRewardCached();
  if (!cached) Log::Dev("===============没有缓存到广告");
  if (showCount > 0 || !cached) {
    if (winPanel) winPanel->Show(false, true);
    showCount = 0;
    return;
  }
  ClickManager::Click(ClickManager::_6001);
  _isAdPending = false;
  if (auto* camera = CamerMove::Instance()) camera->MoveLoop(1);
  auto* stack = FloorManager::Instance();
  auto* crane = JORVPlayerController::Instance();
  _currentHeight = stack ? stack->_currentIndex : 0;
  _targetHeight = stack ? stack->_maxFloorNum : 0;
  _currentScore = crane ? crane->Score() : 0;
  // Cut down to a whole percent, so 20 of 30 floors shows 66%; a target of zero gives 0 instead of
  // a division by zero.
  int percent =
      _targetHeight > 0 ? static_cast<int>(static_cast<double>(_currentHeight) / _targetHeight * 100) : 0;
  if (_completedTxt) _completedTxt->SetText(std::to_string(percent) + "%");
  if (_heightTxt) _heightTxt->SetText(std::to_string(_currentHeight));
  if (_populationTxt) _populationTxt->SetText(std::to_string(_currentScore));
  Tweens::KillId(std::string(kSliderTweenId));
  if (_sliderImage) _sliderImage->fillAmount = 1;
  // Stays hidden until the slider has fallen to half, two of its four seconds, so the offer cannot
  // be declined at once.
  if (continueButtonObj) continueButtonObj->SetActive(false);
  Ref<GameOverPanel> self(this);
  Tweens::Value(
      1, 0, 4,
      [self](float v) {
        if (!self) return;
        if (self->_sliderImage) self->_sliderImage->fillAmount = v;
        if (v <= 0.5f && self->continueButtonObj) self->continueButtonObj->SetActive(true);
      },
      liveness())
      .SetEase(Ease::Linear)
      .SetId(std::string(kSliderTweenId));
  PanelBase::Show();
}

void GameOverPanel::Hide() {
  showCount = 0;
  _isAdPending = false;
  Tweens::KillId(std::string(kSliderTweenId));
  PanelBase::Hide();
}

void GameOverPanel::OnContinueButtonClick() {
  ClickManager::Click(ClickManager::_6002);
  Hide();
  if (auto* game = Z_GameManager::Instance()) game->ShowStartScene(true);
}

void GameOverPanel::Describe(FieldWriter& out) const {
  PanelBase::Describe(out);
  OSTREL_FIELDS(out, _completedTxt, _heightTxt, _populationTxt, _sliderImage, continueButtonObj, winPanel,
                showCount, _currentHeight, _targetHeight, _currentScore);
}
