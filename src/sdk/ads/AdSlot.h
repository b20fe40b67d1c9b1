#pragma once
// One ad of the desktop ad library (the interstitial, the rewarded video or the banner): its
// load, its show, and the listener calls they cause. Every listener call is made on the
// library's worker thread. Any thread may call the public methods.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/java/Looper.h"
#include "platform/Java.h"
#include "sdk/ads/AdMode.h"
#include "sdk/ads/AdPresenter.h"

namespace ostrel::sdk {

struct AdOptions {
  AdMode mode;
  double loadSeconds = 1.0;          // game seconds a load takes
  double interstitialSeconds = 3.0;  // countdowns
  double rewardedSeconds = 5.0;
};

class AdSlot : public std::enable_shared_from_this<AdSlot> {
 public:
  // What a slot needs from its library. Options: any thread; Presenter: main thread.
  class Host {
   public:
    virtual ~Host() = default;
    virtual AdOptions Options() const = 0;
    virtual AdPresenter& Presenter() = 0;
    virtual java::Looper& Worker() = 0;
  };

  AdSlot(AdFormat format, Host& host) : format_(format), host_(host) {}

  void SetLoadListener(java::Object listener);
  void SetShowListener(java::Object listener);
  // Starts a load that takes the configured game time on the worker; the outcome goes to the load
  // listener. Ignored while a load runs; an ad already loaded is reported loaded again.
  void Load();
  bool IsReady() const;
  // Shows the loaded ad (the banner at `position`); without one, a warning and nothing else.
  void Show(BannerPosition position = BannerPosition::Bottom);
  void HideBanner();
  // Forgets the listeners and any loaded or shown ad, taking it off the screen.
  void Reset();

 private:
  class Viewer;
  enum class Event { Shown, Clicked, Completed, Closed };
  void OnViewer(uint64_t session, Event event);  // main thread
  void FinishLoad(uint64_t generation);          // worker
  // Calls the current load or show listener on the calling thread / posts a call without
  // arguments to the worker. Method names are the library's constants.
  void CallListener(bool load, std::string_view method, java::Args args = {});
  void Notify(bool load, std::string_view method);
  // The ad to show; `seconds` is its countdown (full-screen ads only).
  AdContent Content(double seconds) const;
  // Main thread: puts this session's ad on screen with a viewer made here, so the library's
  // thread posts a small task and allocates nothing.
  void Present(uint64_t session, double seconds, BannerPosition position);
  std::string Describe() const;

  const AdFormat format_;
  Host& host_;
  mutable std::mutex mutex_;
  java::Object loadListener_;
  java::Object showListener_;
  bool loading_ = false;
  bool ready_ = false;
  bool showing_ = false;
  uint64_t loadGeneration_ = 0;
  uint64_t session_ = 0;
};

}  // namespace ostrel::sdk
