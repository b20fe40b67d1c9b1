/*
 * Runs a timed combo bar and a column of floor icons. The bar is a tween under one fixed id that
 * drives the slider and, on running out, clears the crane's combo; starting and stopping both go
 * through that id. The column needs InitFloorImage first, which sets the tower's height;
 * AddFloorImage and ReMoveFloorImage then move floorIndex, the number of floors counted, up and
 * down.
 */
#include "stacking/PlayingPanel.h"

#include "platform/Tween.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

void PlayingPanel::Show() {
  // Comes before the base's check for a shown panel, so a running combo time ends even if the
  // screen is already visible.
  SetComboSliderHide();
  PanelBase::Show();
}

void PlayingPanel::Hide() {
  PanelBase::Hide();
}

void PlayingPanel::PlayComboAnim(const std::string& value) {
  if (!comboNumTxt) return;
  Transform& t = comboNumTxt->transform();
  // An earlier pop may still be growing or waiting to shrink, and would disturb the new number's
  // scale.
  Tweens::Kill(t);
  comboNumTxt->SetText("X" + value);
  t.SetLocalScale(glm::vec3(0));
  Ref<Transform> target(&t);
  Tweens::Scale(t, glm::vec3(1), 0.2f).OnComplete([target] {
    if (target) Tweens::Scale(*target, glm::vec3(0), 0.2f).SetDelay(0.5f);
  });
}

void PlayingPanel::SetComboSlider(float time) {
  if (comboSlider) comboSlider->gameObject().SetActive(true);
  // The earlier countdown has to go first, or it would end during the new one and clear the combo
  // early.
  Tweens::KillId(kComboTweenId);
  if (comboSlider) comboSlider->SetValue(1);
  if (auto* crane = JORVPlayerController::Instance()) crane->SetIsComboTime(true);
  Ref<PlayingPanel> self(this);
  // On the panel's own lifetime, so the combo time also runs out while the screen is hidden.
  Tweens::Value(
      1, 0, time,
      [self](float v) {
        if (self && self->comboSlider) self->comboSlider->SetValue(v);
      },
      liveness())
      .SetEase(Ease::Linear)
      .SetId(kComboTweenId)
      .OnComplete([self] {
        if (auto* crane = JORVPlayerController::Instance()) {
          crane->SetIsComboTime(false);
          crane->SetCombo(0);
        }
        if (self && self->comboSlider) self->comboSlider->gameObject().SetActive(false);
      });
}

void PlayingPanel::SetComboSliderHide() {
  if (comboSlider) comboSlider->gameObject().SetActive(false);
  Tweens::KillId(kComboTweenId);
  auto* crane = JORVPlayerController::Instance();
  // Outside combo time the crane's combo is left as it is.
  if (crane && crane->IsComboTime()) {
    crane->SetIsComboTime(false);
    crane->SetCombo(0);
  }
}

// Gives null for a missing root or template; callers store the null too, so list positions keep
// matching rows. With _fHeight 32, row 3 sits at y 96.
SceneObject* PlayingPanel::PlaceInColumn(const std::vector<Prefab>& templates, int which, int row) {
  if (!floorImageRoot || which >= std::ssize(templates) || !templates[which]) return nullptr;
  SceneObject& copy = templates[which].Instantiate(&floorImageRoot->transform(), false);
  if (auto* rect = copy.GetComponent<RectTransform>()) {
    rect->sizeDelta = {_fWidth, _fHeight};
    rect->anchoredPosition = {0, _fHeight * row};
  }
  return &copy;
}

void PlayingPanel::SetFloorNumText() {
  if (floorNumTxt) floorNumTxt->SetText(std::to_string(floorIndex));
}

PlayingPanel::PlayingPanel() {
  // The column of the tallest tower (a tower without a table has 100 floors), so a taller tower
  // than the last never grows the lists.
  floorImageList.reserve(128);
  floorBgImageList.reserve(128);
}

void PlayingPanel::InitFloorImage(int num) {
  _currentMaxCount = num;
  const glm::vec2 size{_width, _height * (num + 2)};
  if (floorImageRoot) floorImageRoot->sizeDelta = size;
  if (floorImagePos) floorImagePos->sizeDelta = size;
  for (auto& icon : floorImageList)
    if (icon) Destroy(icon.get());
  for (auto& slot : floorBgImageList)
    if (slot) Destroy(slot.get());
  floorImageList.clear();
  floorBgImageList.clear();
  floorIndex = 0;
  SetFloorNumText();
  for (int i = 0; i < num; ++i) {
    // For num 10, row 0 takes template 0, row 9 template 2 and the rest template 1; a single floor
    // counts as the bottom.
    int j = i == 0 ? 0 : i == num - 1 ? 2 : 1;
    floorBgImageList.push_back(PlaceInColumn(floorBgImage, j, i));
  }
}

void PlayingPanel::AddFloorImage() {
  // floorIndex is still the new floor's row here and grows only after placing: with a maximum of
  // 10, the tenth call sees 9 and picks the top.
  int j = floorIndex == 0 ? 0 : floorIndex + 1 == _currentMaxCount ? 2 : 1;
  floorImageList.push_back(PlaceInColumn(floorImage, j, floorIndex));
  floorIndex += 1;
  SetFloorNumText();
}

void PlayingPanel::ReMoveFloorImage() {
  if (floorIndex <= 0) return;
  // Lowered first, the count becomes the topmost icon's index: 3 floors give index 2.
  floorIndex -= 1;
  SetFloorNumText();
  if (floorIndex < std::ssize(floorImageList)) {
    if (floorImageList[floorIndex]) Destroy(floorImageList[floorIndex].get());
    floorImageList.erase(floorImageList.begin() + floorIndex);
  }
}

void PlayingPanel::Describe(FieldWriter& out) const {
  PanelBase::Describe(out);
  OSTREL_FIELDS(out, floorImageRoot, floorImagePos, floorNumTxt, comboNumTxt, comboSlider, scoreTxt,
                _comboUIEffect01, _comboUIEffect02);
  out.Field("floorImageList", static_cast<int>(floorImageList.size()));
  out.Field("floorBgImageList", static_cast<int>(floorBgImageList.size()));
  OSTREL_FIELDS(out, floorIndex, _width, _height, _fWidth, _fHeight, _currentMaxCount);
}
