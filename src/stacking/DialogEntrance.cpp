/*
 * Runs dialog entrances with tweens and a routine, keeping no state: callers pass the same objects
 * to each call. ResetStars should come before ShowStars, which only grows stars to full size.
 */
#include "stacking/DialogEntrance.h"

#include "platform/Tween.h"

using namespace ostrel;

void DialogEntrance::Play(Image* bg01, Transform* bg02, float delay, Callback<void()> popped) {
  Stop(bg01, bg02);
  if (bg01) {
    bg01->color = {0, 0, 0, 0};
    bg01->SetVerticesDirty();
    bg01->TweenColor({0, 0, 0, 0.5f}, kFadeTime).SetDelay(delay);
  }
  if (bg02) {
    bg02->SetLocalScale(glm::vec3(0));
    Tweener& pop = Tweens::Scale(*bg02, glm::vec3(1), kPopTime).SetEase(Ease::OutBack).SetDelay(delay);
    if (popped) pop.OnComplete(std::move(popped));
  } else if (popped) {
    // Without a frame there is nothing to wait for, so the callback runs at once, before Play
    // returns and regardless of the delay.
    popped();
  }
}

void DialogEntrance::Stop(Image* bg01, Transform* bg02) {
  if (bg01) Tweens::Kill(bg01->liveness());
  if (bg02) Tweens::Kill(*bg02);
}

void DialogEntrance::ResetStars(const std::vector<Ref<Transform>>& starList,
                                const std::vector<Ref<SceneObject>>& starEffectList) {
  for (size_t i = 0; i < starList.size(); ++i) {
    if (starList[i]) {
      Tweens::Kill(*starList[i]);
      starList[i]->SetLocalScale(glm::vec3(0));
    }
    if (i < starEffectList.size() && starEffectList[i]) starEffectList[i]->SetActive(false);
  }
}

Routine DialogEntrance::ShowStars(std::span<const Ref<Transform>> starList,
                                  std::span<const Ref<SceneObject>> starEffectList, int count) {
  // Growth overlaps: three stars start at about 0, 0.2 and 0.4 s and take 0.5 s each, so the
  // routine ends near 0.6 s, before the last is full size. A null star still uses its gap.
  for (int i = 0; i < count && i < std::ssize(starList); ++i) {
    if (starList[i]) Tweens::Scale(*starList[i], glm::vec3(1), kStarTime);
    if (i < std::ssize(starEffectList) && starEffectList[i]) starEffectList[i]->SetActive(true);
    co_await WaitSeconds(kStarGap);
  }
}
