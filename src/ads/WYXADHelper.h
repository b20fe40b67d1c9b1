#pragma once
// Holds the callbacks of the current rewarded and interstitial ad, initialises the ad layer once
// per process and drives the ad bridge. Lives on its own persistent object "WYXAsyncHelper".
#include <string>
#include <string_view>

#include "platform/Callback.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

class WYXADHelper : public ostrel::Component {
 public:
  using Callback = ostrel::Callback<void()>;

  // Main thread. Creates the helper on first use; initialisation is complete when it returns.
  static WYXADHelper* Instance();

  void PreloadReward(std::string_view unit_id);
  void PreloadIntersitial(std::string_view unit_id);
  // The caller tests readiness first. The callbacks replace those of the previous request.
  void PlayReward(std::string_view unitId, Callback clickedCallback, Callback showedCallback,
                  Callback closedCallback, Callback rewardedCallback);
  void PlayIntersitial(std::string_view unitId, Callback clickedCallback, Callback showedCallback,
                       Callback closedCallback);
  // The unit ids are labels only; the library has one ad of each kind.
  bool IsRewardCached(std::string_view unitID) const;
  bool IsRewardCached() const;
  bool IsInterstitialCached(std::string_view unitID) const;
  bool IsInterstitialCached() const;

  void OnCreate() override;
  void OnStart() override;
  std::string_view TypeName() const override { return "WYXADHelper"; }
  void Describe(ostrel::FieldWriter& out) const override;

  static ostrel::Ref<WYXADHelper> instance;
  static bool inited;

  Callback fstarted, fclose, frewarded, fclick;
  Callback iclose, istarted, iclick;

 private:
  static void InitOnce();
  // A reward reported shortly after the close still counts: the close waits this long.
  ostrel::Routine DelayedClose(Callback close);
};
