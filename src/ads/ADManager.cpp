#include "ads/ADManager.h"

#include "platform/App.h"

using namespace ostrel;

Ref<ADManager> ADManager::_instance;

ADManager* ADManager::Instance() {
  return _instance.get();
}

void ADManager::OnCreate() {
  _instance = this;
  PreloadAD();
  App::SetScreenSleepTimeout(-1);
}

void ADManager::PreloadAD() {
  if (!IsRewardCached()) Log::Dev("rewarded video requested");
}

bool ADManager::IsRewardCached() const {
  return false;
}
