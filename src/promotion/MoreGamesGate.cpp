#include "promotion/MoreGamesGate.h"

#include "platform/Settings.h"
#include "platform/UI.h"
#include "promotion/InAppGameCenter.h"

using namespace ostrel;

namespace GameCenter::GameCenterButton {

bool MoreGamesGate::ServiceConfigured() {
  return !Settings::GetString(::GameCenter::GameCenter::InAppGameCenter::GameCenterBaseUrlKey).empty();
}

void MoreGamesGate::OnEnable() {
  auto* group = GetComponent<CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<CanvasGroup>();
  _shown = ServiceConfigured();
  group->alpha = _shown ? 1.f : 0.f;
  group->interactable = _shown;
  group->blocksRaycasts = _shown;
}

void MoreGamesGate::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _shown);
}

}  // namespace GameCenter::GameCenterButton
