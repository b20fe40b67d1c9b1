// Levels of detail: each drawn frame, every group shows the level its object's size on screen
// calls for.
#include "platform/LodGroup.h"

#include <cmath>

#include "platform/MeshRenderer.h"

namespace ostrel {

void LodGroup::Describe(FieldWriter& out) const {
  // Only the setting: the level shown depends on frames being drawn.
  Json shares = Json::MakeArray();
  for (const Level& level : levels) shares.Push(level.screenHeight);
  out.Field("screenHeights", std::move(shares));
}

void LodGroup::OnDisable() {
  Show(0);
}

void LodGroup::Show(int level) {
  if (level == current_) return;
  current_ = level;
  if (MeshRenderer* renderer = GetComponent<MeshRenderer>())
    renderer->lodMesh_ = level > 0 ? levels[level - 1].mesh : nullptr;
}

float LodGroup::ScreenHeight(const Bounds& b, const View& view) {
  const glm::vec4 clip = view.viewProj * glm::vec4(b.center(), 1);
  // Behind or at the eye it fills the view: the most detailed level.
  if (clip.w <= 1e-4f) return 1e9f;
  return glm::length(b.extents()) * std::abs(view.yScale) / clip.w;
}

namespace {

// Whether the views moved since the last call, and for how many calls in a row.
bool StillOrMovingLong(std::span<const LodGroup::View> views) {
  static std::vector<glm::mat4> last;
  static int movingCalls = 0;
  bool same = last.size() == views.size();
  for (size_t i = 0; same && i < views.size(); ++i) same = last[i] == views[i].viewProj;
  last.resize(views.size());
  for (size_t i = 0; i < views.size(); ++i) last[i] = views[i].viewProj;
  movingCalls = same ? 0 : movingCalls + 1;
  return same || movingCalls % LodGroup::kMovingChoiceInterval == 0;
}

}  // namespace

void LodGroup::ChooseAll(std::span<const View> views) {
  // Levels change when the camera comes to rest (and now and then while it keeps moving): every
  // change costs the static batches a rebuild, and a camera flight past a city would otherwise
  // flip its models one by one, frame after frame.
  if (!StillOrMovingLong(views)) return;
  for (LodGroup* group : All()) {
    if (!group->isActiveAndEnabled()) continue;
    MeshRenderer* renderer = group->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh()) {
      group->Show(0);
      continue;
    }
    const int layer = group->gameObject().layer();
    const View* seenBy = nullptr;
    if (layer >= 0 && layer <= 31)
      for (const View& v : views)
        if (v.cullingMask & (1u << layer)) {
          seenBy = &v;
          break;
        }
    int level = 0;
    if (seenBy) {
      const float share = ScreenHeight(renderer->worldBounds(), *seenBy);
      for (size_t i = 0; i < group->levels.size(); ++i)
        if (group->levels[i].mesh && share < group->levels[i].screenHeight) level = static_cast<int>(i) + 1;
    }
    group->Show(level);
  }
}

}  // namespace ostrel
