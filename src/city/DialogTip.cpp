/*
 * Shows a text with a background fading to half black while the bubble grows from nothing. Each
 * call first stops the running tweens and puts both parts back to their start, so a new text
 * during the animation replays it cleanly.
 */
#include "city/DialogTip.h"

#include "platform/Tween.h"

using namespace ostrel;

void DialogTip::SetContent(std::string_view _content) {
  gameObject().SetActive(true);
  if (content) content->SetText(_content);
  if (bg01) {
    Tweens::Kill(bg01->liveness());
    bg01->color = {0, 0, 0, 0};
    bg01->TweenColor({0, 0, 0, 0.5f}, 1.0f).SetDelay(0.5f);
  }
  if (bg02) {
    Transform& t = bg02->transform();
    Tweens::Kill(t);
    t.SetLocalScale(glm::vec3(0));
    // OutBack overshoots full size a little before settling, which makes the pop.
    Tweens::Scale(t, glm::vec3(1), 0.3f).SetEase(Ease::OutBack).SetDelay(0.5f);
  }
}

void DialogTip::OnBtnOk() {
  gameObject().SetActive(false);
}

void DialogTip::Describe(FieldWriter& out) const {
  out.Field("content", content ? content->text() : std::string());
}
