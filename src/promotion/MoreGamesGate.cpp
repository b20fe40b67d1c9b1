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
  const bool shown = ServiceConfigured();
  group->alpha = shown ? 1.f : 0.f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

}  // namespace GameCenter::GameCenterButton
