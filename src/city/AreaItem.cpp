/*
 * Keeps what stands on one grid cell and the markers laid over it. LoadEffect fills effArea once,
 * and SetEffArea and CloseEffArea then switch those copies on and off. The model and its effect
 * are handled as a pair: hiding keeps both references so that showing can bring them back, while
 * destroying clears them.
 */
#include "city/AreaItem.h"

#include "city/ResManager.h"

using namespace ostrel;

namespace {
// Where a marker sits on its cell: just under the cell's origin, on the ground.
constexpr glm::vec3 kMarkerPos{0.027812f, -0.298462f, 0.7999994f};

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void AreaItem::OnStart() {
  if (Show) LoadEffect();
}

void AreaItem::LoadEffect() {
  if (isLoadEffect) return;
  isLoadEffect = true;
  ResManager* res = ResManager::Instance();
  // Four slots exist even when a template is missing, so a marker's index stays equal to its type;
  // a missing one stays null and is skipped by SetActive.
  effArea.assign(4, nullptr);
  for (int k = 0; k < 4; ++k) {
    if (!res || k >= std::ssize(res->canBuidEffectList) || !res->canBuidEffectList[k]) continue;
    SceneObject& marker = res->canBuidEffectList[k].Instantiate(&transform());
    marker.SetActive(false);
    marker.transform().SetLocalPosition(kMarkerPos);
    effArea[k] = &marker;
  }
}

void AreaItem::SetEffArea(int type) {
  if (effArea.empty()) return;
  for (int k = 0; k < std::ssize(effArea); ++k) SetActive(effArea[k], k == type);
}

void AreaItem::CloseEffArea() {
  for (auto& marker : effArea) SetActive(marker, false);
}

void AreaItem::HideModel() {
  SetActive(curBuidObj, false);
  SetActive(curBuidEffect, false);
}

void AreaItem::ShowModel() {
  SetActive(curBuidObj, true);
  SetActive(curBuidEffect, true);
}

// Colour, population and stars stay as they are; a caller that empties the cell resets them
// itself.
void AreaItem::DestroyModel() {
  if (curBuidObj) Destroy(curBuidObj.get());
  if (curBuidEffect) Destroy(curBuidEffect.get());
  curBuidObj.reset();
  curBuidEffect.reset();
}

void AreaItem::Describe(FieldWriter& out) const {
  out.Field("CubeColor", std::string(ItemColorName(CubeColor)));
  OSTREL_FIELDS(out, posX, posY, Show, population, starNum, curBuidObj, curBuidEffect);
  out.List("effArea", effArea, [](FieldWriter& w, const Ref<SceneObject>& m) {
    w.Field("object", m);
    w.Field("active", m && m->activeSelf());
  });
  OSTREL_FIELDS(out, isLoadEffect);
}
