/*
 * Works out piece positions and scales from the elapsed time alone, so setting time_ back to zero
 * replays the burst with nothing else to reset.
 */
#include "content/EffectBurst.h"

#include <cmath>

#include "platform/App.h"

namespace ostrel {

void EffectBurst::OnEnable() {
  time_ = 0;
  Apply();
}

void EffectBurst::OnUpdate() {
  time_ += Time::deltaTime();
  if (loop && time_ > duration) time_ = std::fmod(time_, duration);
  Apply();
  if (destroyWhenDone && !loop && time_ >= duration) Destroy(&gameObject());
}

void EffectBurst::Apply() {
  const float t = std::min(time_, duration);
  const float grow = duration * growShare;
  // Rises to 1 while growing, then falls to 0: with 0.8 s and a share of 0.25, t = 0.5 gives 1 -
  // 0.3 / 0.6 = 0.5. The small floor avoids dividing by zero at a share of 1.
  const float scale = t < grow ? t / grow : 1 - (t - grow) / std::max(duration - grow, 1e-4f);
  // Distance travelled with linear drag: v / k * (1 - e^-kt).
  const float travelled = drag > 0 ? (1 - std::exp(-drag * t)) / drag : t;
  for (const Piece& p : pieces) {
    if (!p.transform) continue;
    if (p.moves)
      p.transform->SetLocalPosition(p.origin + p.velocity * travelled -
                                    glm::vec3(0, 0.5f * gravity * t * t, 0));
    p.transform->SetLocalScale(glm::vec3(p.size * std::max(scale, 0.0f)));
  }
}

void EffectBurst::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, duration);
  out.Field("time", time_);
  out.Field("pieces", static_cast<int>(pieces.size()));
}

}  // namespace ostrel
