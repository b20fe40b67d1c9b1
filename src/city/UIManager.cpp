#include "city/UIManager.h"

using namespace ostrel;

Ref<UIManager> UIManager::_instance;

void UIManager::ShowQ_Scene() {
  if (YunEffect02) {
    YunEffect02->SetActive(false);
    YunEffect02->SetActive(true);
  }
  if (Q_Scene) Q_Scene->SetActive(true);
  StartRoutine(*this, HideCloud());
}

Routine UIManager::HideCloud() {
  co_await WaitSeconds(0.5f);
  if (YunEffect02) YunEffect02->SetActive(false);
}

void UIManager::Describe(FieldWriter& out) const {
  out.Field("Q_Scene", Q_Scene);
  out.Field("YunEffect02", YunEffect02);
}
