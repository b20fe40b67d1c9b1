/*
 * Connects the game's ad requests to the ad manager and routes its reports back. Instance creates
 * the helper and runs the one-time initialisation; OnStart registers the listeners, which look up
 * the callback fields when a report arrives. A play call therefore fills the fields first and
 * shows the ad second. Rewarded and interstitial ads have separate fields, so a request of one
 * kind leaves the other's callbacks alone.
 */
#include "ads/WYXADHelper.h"

#include "ads/HaldenADManager.h"
#include "analytics/QuillfinSDK.h"
#include "platform/App.h"

using namespace ostrel;
using Halden::Library::HaldenADManager;

Ref<WYXADHelper> WYXADHelper::instance;
bool WYXADHelper::inited = false;

namespace {
constexpr float kCloseDelaySeconds = 0.2f;

void CallIfSet(const WYXADHelper::Callback& callback) {
  if (callback) callback();
}
}  // namespace

WYXADHelper* WYXADHelper::Instance() {
  if (!instance) {
    SceneObject& object = SceneObject::Create("WYXAsyncHelper");
    instance = &object.AddComponent<WYXADHelper>();
    MarkPersistent(object);
    // Inside a scene load the creation step waits for the whole tree; callers need it now.
    InitOnce();
  }
  return instance.get();
}

void WYXADHelper::InitOnce() {
  if (inited) return;
  // The analytics facade initialises the ad bridge and its dispatcher too, once per process.
  QuillfinSDK::Init();
  // Set after Init returns: an exception there leaves it false, so the next caller tries again.
  inited = true;
}

void WYXADHelper::OnCreate() {
  InitOnce();
}

void WYXADHelper::OnStart() {
  Log::Info("Assign Callbacks");
  // The show listeners capture this reference and test it on each report, so a report that comes
  // after the component is gone is only logged.
  Ref<WYXADHelper> self(this);
  HaldenADManager::SetLoadRewardAdListener(
      [] { Log::Info("SetLoadRewardAdListener: Successful"); },
      [](const std::string&) { Log::Info("SetLoadRewardAdListener: Failed"); });
  HaldenADManager::SetShowRewardAdListener(
      [self] {
        Log::Info("SetShowRewardAdListener:Started");
        if (self) CallIfSet(self->fstarted);
      },
      [self] {
        Log::Info("SetShowRewardAdListener:Clicked");
        if (self) CallIfSet(self->fclick);
      },
      [self] {
        Log::Info("SetShowRewardAdListener:Closed");
        // The routine gets its own copy of the callback. If a close comes at 0 s and PlayReward
        // replaces fclose at 0.1 s, the old callback still runs at about 0.2 s.
        if (self && self->fclose) StartRoutine(*self, self->DelayedClose(self->fclose));
      },
      [self] {
        Log::Info("SetShowRewardAdListener:Rewarded");
        if (self) CallIfSet(self->frewarded);
      });
  HaldenADManager::SetLoadInterstitialAdListener(
      [] { Log::Info("SetLoadInterstitialAdListener: Successful"); },
      [](const std::string&) { Log::Info("SetLoadInterstitialAdListener: Failed"); });
  HaldenADManager::SetShowInterstitialAdListener(
      [self] {
        Log::Info("SetShowInterstitialAdListener: Started");
        if (self) CallIfSet(self->istarted);
      },
      [self] {
        Log::Info("SetShowInterstitialAdListener: Clicked");
        if (self) CallIfSet(self->iclick);
      },
      [self] {
        Log::Info("SetShowInterstitialAdListener: Close");
        // Runs at once: an interstitial has no reward report to wait for.
        if (self) CallIfSet(self->iclose);
      });
}

Routine WYXADHelper::DelayedClose(Callback close) {
  co_await WaitSeconds(kCloseDelaySeconds);
  // There is no test for an unset callback here; the close listener starts the routine only after
  // testing it.
  close();
}

void WYXADHelper::PreloadReward(std::string_view) {
  if (!inited) {
    Log::Error("PreloadReward When not inited");
    return;
  }
  HaldenADManager::LoadRewardAd();
}

void WYXADHelper::PreloadIntersitial(std::string_view) {
  if (!inited) {
    Log::Error("PreloadIntersitial When not inited");
    return;
  }
  HaldenADManager::LoadInterstitialAd();
}

void WYXADHelper::PlayReward(std::string_view, Callback clickedCallback, Callback showedCallback,
                             Callback closedCallback, Callback rewardedCallback) {
  // An early return runs none of the new callbacks and leaves the stored ones untouched.
  if (!inited) {
    Log::Error("PlayReward When not inited");
    return;
  }
  // Replaced before the ad is shown, so its first report already finds the new callbacks. An unset
  // argument clears the old one.
  fstarted = std::move(showedCallback);
  fclose = std::move(closedCallback);
  frewarded = std::move(rewardedCallback);
  fclick = std::move(clickedCallback);
  HaldenADManager::ShowRewardAd();
}

void WYXADHelper::PlayIntersitial(std::string_view, Callback clickedCallback, Callback showedCallback,
                                  Callback closedCallback) {
  if (!inited) {
    Log::Error("PlayIntersitial When not inited");
    return;
  }
  istarted = std::move(showedCallback);
  iclick = std::move(clickedCallback);
  iclose = std::move(closedCallback);
  Log::Info("++++++++++++++++++++++++++++++++++++++++++++++++++++++++=================");
  HaldenADManager::ShowInterstitialAd();
}

bool WYXADHelper::IsRewardCached(std::string_view) const {
  return IsRewardCached();
}

bool WYXADHelper::IsRewardCached() const {
  // Before initialisation the manager is not asked and the answer is simply false.
  return inited && HaldenADManager::IsRewardAdReady();
}

bool WYXADHelper::IsInterstitialCached(std::string_view) const {
  return IsInterstitialCached();
}

bool WYXADHelper::IsInterstitialCached() const {
  return inited && HaldenADManager::IsInterstitialAdReady();
}

void WYXADHelper::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, inited);
  // Only whether a callback is set is written, not the callback itself.
  out.Field("fstarted", static_cast<bool>(fstarted));
  out.Field("fclose", static_cast<bool>(fclose));
  out.Field("frewarded", static_cast<bool>(frewarded));
  out.Field("fclick", static_cast<bool>(fclick));
  out.Field("iclose", static_cast<bool>(iclose));
  out.Field("istarted", static_cast<bool>(istarted));
  out.Field("iclick", static_cast<bool>(iclick));
}
