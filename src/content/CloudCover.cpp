#include "content/CloudCover.h"

#include "platform/App.h"
#include "platform/Tween.h"

namespace ostrel {

namespace {
constexpr float kSwollen = 1.5f;  // cloud scale that covers the screen
constexpr float kSmall = 0.3f;    // cloud scale at the start of a swell
constexpr float kStagger = 0.03f;
constexpr float kTakeOverHold = 0.05f;  // the new scene's first frames stay hidden

// The time span in which the screen is covered by the cover that owns it.
struct CoveredSpan {
  const CloudCover* owner = nullptr;
  double from = 0;
  double until = -1;
};
CoveredSpan g_covered;
}  // namespace

bool CloudCover::ScreenCovered() {
  const double now = Time::time();
  return g_covered.from <= now && now <= g_covered.until;
}

void CloudCover::OnEnable() {
  const bool takeOver = ScreenCovered();
  const double now = Time::time();
  for (size_t i = 0; i < clouds.size(); ++i) {
    Image* cloud = clouds[i].get();
    if (!cloud) continue;
    Transform& t = cloud->transform();
    Tweens::Kill(t);
    Tweens::Kill(cloud->liveness());
    cloud->color.a = 1;
    if (takeOver) {
      t.SetLocalScale(glm::vec3(kSwollen));
      cloud->TweenFade(0, thin).SetDelay(kTakeOverHold);
      continue;
    }
    t.SetLocalScale(glm::vec3(kSmall));
    Tweens::Scale(t, glm::vec3(kSwollen), swell).SetDelay(kStagger * i);
    cloud->TweenFade(0, thin).SetDelay(swell + hold);
  }
  // A cover that thins hands nothing on; one that swells covers the screen until it thins.
  if (takeOver)
    g_covered = {};
  else
    g_covered = {this, now + swell, now + swell + hold};
}

void CloudCover::OnDisable() {
  // Its clouds vanish now: a cover coming on in this same frame still takes over, a later one not.
  if (g_covered.owner == this && Time::time() < g_covered.until) g_covered.until = Time::time();
}

void CloudCover::Describe(FieldWriter& out) const {
  out.List("clouds", clouds, [](FieldWriter& w, const Ref<Image>& c) { w.Field("object", c); });
  OSTREL_FIELDS(out, swell, hold, thin);
}

}  // namespace ostrel
