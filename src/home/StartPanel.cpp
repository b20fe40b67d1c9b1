#include "home/StartPanel.h"

#include <cmath>

#include "city/ResManager.h"
#include "city/UIManager.h"
#include "platform/Tween.h"

using namespace ostrel;

void StartPanel::SetPopulationNum(int value) {
  populationNum = value;
  if (populationNumTxt) populationNumTxt->SetText(std::to_string(value));
}

void StartPanel::SliderLoop(float value) {
  if (value == sliderValue) return;
  Tweens::KillId(1001);
  const float from = missionSlider ? missionSlider->value() : sliderValue;
  Ref<StartPanel> self = this;
  Tweens::Value(
      from, value, 1.0f,
      [self](float v) {
        if (!self) return;
        // The bars wrap to empty when a mission completes.
        const float shown = std::fmod(v * 100.0f, 100.0f) / 100.0f;
        if (self->missionSlider) self->missionSlider->SetValue(shown);
        if (self->missionSlider2) self->missionSlider2->SetValue(shown);
        self->sliderValue = self->missionSlider ? self->missionSlider->value() : shown;
      },
      liveness())
      .SetId(1001)
      .OnComplete([value] {
        if (value >= 1)
          if (auto* ui = UIManager::Instance()) ui->OpenMissionPanel();
      });
}

void StartPanel::MissionPanelShow(const std::string& str01, const std::string& str02,
                                  std::shared_ptr<Sprite> _sprite, bool unlockStreet) {
  isClickButton = true;
  if (describeTxt01) describeTxt01->SetText(str01);
  if (describeTxt02) describeTxt02->SetText(str02);
  Image* shown = unlockStreet ? missionStreetImage.get() : missionImage.get();
  Image* hidden = unlockStreet ? missionImage.get() : missionStreetImage.get();
  if (shown) {
    shown->gameObject().SetActive(true);
    shown->sprite = std::move(_sprite);
  }
  if (hidden) hidden->gameObject().SetActive(false);
}

void StartPanel::MissionPanelOpen() {
  if (!missionPanel) return;
  missionPanel->SetActive(true);
  if (auto* bg = missionPanel->GetComponent<Image>()) {
    Tweens::Kill(bg->liveness());
    bg->color = {0, 0, 0, 0};
    bg->TweenColor({0, 0, 0, 0.5f}, 1.0f);
  }
  Transform& t = missionPanel->transform();
  Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(0));
  Tweens::Scale(t, glm::vec3(1), 0.3f).SetEase(Ease::OutBack);
}

void StartPanel::MissionPanelHide() {
  isClickButton = false;
  if (missionPanel) missionPanel->SetActive(false);
  if (auto* res = ResManager::Instance()) res->CheckMission();
  if (auto* ui = UIManager::Instance()) ui->CheckTypeSprite();
}

void StartPanel::RefreshStreetLock(bool street1, bool street2, bool street3) {
  const bool flags[3] = {street1, street2, street3};
  for (size_t i = 0; i < 3 && i < locks.size(); ++i)
    if (locks[i]) locks[i]->SetActive(flags[i]);
}

void StartPanel::ShowCanvasMission(bool _show) {
  if (CanvasMission) CanvasMission->SetActive(_show);
}

void StartPanel::Describe(FieldWriter& out) const {
  out.Field("isSound", isSound);
  out.Field("populationNum", populationNum);
  out.Field("sliderValue", sliderValue);
  out.Field("isClickButton", isClickButton);
  out.Field("missionPanel", missionPanel);
}
