#include "content/CloudCover.h"

#include "platform/Tween.h"

namespace ostrel {

void CloudCover::OnEnable() {
  for (size_t i = 0; i < clouds.size(); ++i) {
    Image* cloud = clouds[i].get();
    if (!cloud) continue;
    Transform& t = cloud->transform();
    Tweens::Kill(t);
    Tweens::Kill(cloud->liveness());
    t.SetLocalScale(glm::vec3(0.3f));
    cloud->color.a = 1;
    Tweens::Scale(t, glm::vec3(1.5f), swell).SetDelay(0.03f * i);
    cloud->TweenFade(0, thin).SetDelay(swell + 0.1f);
  }
}

void CloudCover::Describe(FieldWriter& out) const {
  out.List("clouds", clouds, [](FieldWriter& w, const Ref<Image>& c) { w.Field("object", c); });
  OSTREL_FIELDS(out, swell, thin);
}

}  // namespace ostrel
