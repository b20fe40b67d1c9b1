#include "ads/ADManager.h"

#include "ads/WYXADHelper.h"
#include "ads/WYXConst.h"
#include "platform/App.h"

using namespace ostrel;
using WYX::WYXConst;

Ref<ADManager> ADManager::_instance;

ADManager* ADManager::Instance() {
  if (!_instance) _instance = SceneObject::FindObjectOfType<ADManager>();
  return _instance.get();
}

void ADManager::OnCreate() {
  _instance = this;
  PreloadAD();
  App::SetScreenSleepTimeout(-1);
}

void ADManager::PreloadAD() {
  WYXADHelper* helper = WYXADHelper::Instance();
  if (!helper->IsRewardCached(WYXConst::reward_collection_unit_id))
    helper->PreloadReward(WYXConst::reward_collection_unit_id);
}

bool ADManager::IsRewardCached() const {
  return WYXADHelper::Instance()->IsRewardCached(WYXConst::reward_collection_unit_id);
}

void ADManager::PlayAd(std::function<void(bool)> isSucceed, std::function<void()> ClickAD) {
  PlayRewardFor(WYXConst::reward_collection_unit_id, std::move(isSucceed), [ClickAD = std::move(ClickAD)] {
    Log::Info("---------------- Reward AD Clicked");
    if (ClickAD) ClickAD();
  });
}

void ADManager::LevelModelPlayAndRevive(std::function<void(bool)> isSucceed) {
  PlayRewardFor(WYXConst::reward_breakThrFail_unit_id, std::move(isSucceed),
                [] { Log::Info("---------------- Reward AD Clicked"); });
}

void ADManager::PlayRewardFor(const char* unitId, std::function<void(bool)> isSucceed,
                              std::function<void()> clicked) {
  currentADID = unitId;
  Ref<ADManager> self(this);
  const std::string id = unitId;
  // Whichever of closed and rewarded comes first answers and clears the pending id, so the
  // other finds it empty and stays silent.
  auto answer = [self, id, isSucceed](bool rewarded) {
    if (!self || self->currentADID != id) return;
    self->currentADID.clear();
    if (isSucceed) isSucceed(rewarded);
  };
  WYXADHelper::Instance()->PlayReward(
      id, std::move(clicked), [] { Log::Info("---------------- Reward AD Showed"); },
      [answer] {
        Log::Info("---------------- Reward AD Closed");
        answer(false);
      },
      [answer] {
        Log::Info("---------------- Reward AD Rewarded");
        answer(true);
      });
}

void ADManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, currentADID);
}
