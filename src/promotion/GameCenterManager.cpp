#include "promotion/GameCenterManager.h"

#include "promotion/GameCenterAndroidUtil.h"

using namespace ostrel;

namespace GameCenter::GameCenter {

Ref<GameCenterManager> GameCenterManager::Instance;

void GameCenterManager::OnCreate() {
  if (Instance) return;  // a second manager (a reloaded scene) stays out of the way
  Instance = this;
  if (transform().childCount() > 0) _gameCenterCanvas = &transform().GetChild(0)->gameObject();
  MarkPersistent(gameObject());
}

void GameCenterManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

bool GameCenterManager::ShowGameCenter() {
  if (!_gameCenterCanvas) return false;
  _gameCenterCanvas->SetActive(true);
  return true;
}

void GameCenterManager::HindGameCenter() {
  if (_gameCenterCanvas) _gameCenterCanvas->SetActive(false);
}

void GameCenterManager::ShowNativeGameCenter() {
  ::GameCenter::Util::GameCenterAndroidUtil::StartGameCenterActivity(NativeGameCenterName);
}

void GameCenterManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _gameCenterCanvas);
}

}  // namespace GameCenter::GameCenter
