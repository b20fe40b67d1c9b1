#include "ads/ADManager.h"

#include <algorithm>
#include <cstring>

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
  // Room for the longest unit id, so a request in play sets the id without the heap.
  currentADID.reserve(std::max(std::strlen(WYXConst::reward_collection_unit_id),
                               std::strlen(WYXConst::reward_breakThrFail_unit_id)));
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

void ADManager::PlayAd(Callback<void(bool)> isSucceed, Callback<void()> ClickAD) {
  PlayRewardFor(WYXConst::reward_collection_unit_id, std::move(isSucceed), [ClickAD = std::move(ClickAD)] {
    Log::Info("---------------- Reward AD Clicked");
    if (ClickAD) ClickAD();
  });
}

void ADManager::LevelModelPlayAndRevive(Callback<void(bool)> isSucceed) {
  PlayRewardFor(WYXConst::reward_breakThrFail_unit_id, std::move(isSucceed),
                [] { Log::Info("---------------- Reward AD Clicked"); });
}

void ADManager::PlayRewardFor(const char* unitId, Callback<void(bool)> isSucceed, Callback<void()> clicked) {
  currentADID = unitId;
  Ref<ADManager> self(this);
  // The unit ids are the program's constants: the closures keep the pointer, not a copy.
  const char* id = unitId;
  // Whichever of closed and rewarded comes first answers and clears the pending id, so the
  // other finds it empty and stays silent.
  auto answer = [self, id, isSucceed = std::move(isSucceed)](bool rewarded) {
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
