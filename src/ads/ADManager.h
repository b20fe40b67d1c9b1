#pragma once
// The game's ad placements: keeps a rewarded video ready and turns the library's scattered
// reports into exactly one answer per request, rewarded or not.
#include <string>

#include "platform/Callback.h"
#include "platform/Scene.h"

class ADManager : public ostrel::Component {
 public:
  // The placement component of the loaded scene, found on first use.
  static ADManager* Instance();

  // Asks for a rewarded video if none is ready.
  void PreloadAD();
  // True if a rewarded video can be shown now.
  bool IsRewardCached() const;
  // Shows the rewarded video for the continue placement. `isSucceed` is called once, as soon as
  // the ad reports closed or rewarded: true if the reward was earned. `ClickAD` may be absent.
  void PlayAd(ostrel::Callback<void(bool)> isSucceed, ostrel::Callback<void()> ClickAD);
  void LevelModelPlayAndRevive(ostrel::Callback<void(bool)> isSucceed);

  void OnCreate() override;
  std::string_view TypeName() const override { return "ADManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Unit id of the rewarded request whose answer is still owed; empty when none.
  std::string currentADID;

 private:
  void PlayRewardFor(const char* unitId, ostrel::Callback<void(bool)> isSucceed,
                     ostrel::Callback<void()> clicked);
  static ostrel::Ref<ADManager> _instance;
};
