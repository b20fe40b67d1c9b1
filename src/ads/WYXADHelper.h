#pragma once
// Holds the callbacks of the current rewarded and interstitial ad, initialises the ad layer once
// per process and drives the ad bridge. Lives on its own persistent object "WYXAsyncHelper".
#include <functional>
#include <string>

#include "platform/Routine.h"
#include "platform/Scene.h"

class WYXADHelper : public ostrel::Component {
 public:
  using Callback = std::function<void()>;

  // Main thread. Creates the helper on first use; initialisation is complete when it returns.
  static WYXADHelper* Instance();

  void PreloadReward(const std::string& unit_id);
  void PreloadIntersitial(const std::string& unit_id);
  // The caller tests readiness first. The callbacks replace those of the previous request.
  void PlayReward(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                  Callback closedCallback, Callback rewardedCallback);
  void PlayIntersitial(const std::string& unitId, Callback clickedCallback, Callback showedCallback,
                       Callback closedCallback);
  // The unit ids are labels only; the library has one ad of each kind.
  bool IsRewardCached(const std::string& unitID) const;
  bool IsRewardCached() const;
  bool IsInterstitialCached(const std::string& unitID) const;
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
