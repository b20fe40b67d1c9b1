/*
 * Runs one ad through load, ready, shown and closed. Load posts a delayed task to the worker and
 * FinishLoad settles it; Show either queues Present on the main thread or answers straight away in
 * the automation modes, and viewer reports return through OnViewer. mutex_ guards the flags,
 * listeners and counters and is released before a listener or presenter is called, so those may
 * call back into the slot. loadGeneration_ and session_ number the loads and shows; a load result
 * or viewer report with an old number is dropped.
 */
#include "sdk/ads/AdSlot.h"

#include "engine/java/Runtime.h"
#include "platform/App.h"
#include "platform/RecycledMemory.h"

namespace ostrel::sdk {

using java::Value;

// Ties a presenter's reports to one show. The weak pointer keeps a presenter from prolonging the
// slot's life, and the session number lets OnViewer ignore an ad that has been superseded.
class AdSlot::Viewer : public AdViewer {
 public:
  Viewer(std::weak_ptr<AdSlot> slot, uint64_t session) : slot_(std::move(slot)), session_(session) {}
  void Shown() override { Report(Event::Shown); }
  void Clicked() override { Report(Event::Clicked); }
  void Completed() override { Report(Event::Completed); }
  void Closed() override { Report(Event::Closed); }

 private:
  void Report(Event e) {
    if (auto slot = slot_.lock()) slot->OnViewer(session_, e);
  }
  std::weak_ptr<AdSlot> slot_;
  uint64_t session_;
};

std::string AdSlot::Describe() const {
  switch (format_) {
    case AdFormat::Interstitial:
      return "interstitial ad";
    case AdFormat::Rewarded:
      return "rewarded video ad";
    case AdFormat::Banner:
      return "banner ad";
  }
  return "ad";
}

void AdSlot::SetLoadListener(java::Object listener) {
  std::lock_guard lock(mutex_);
  loadListener_ = std::move(listener);
}

void AdSlot::SetShowListener(java::Object listener) {
  std::lock_guard lock(mutex_);
  showListener_ = std::move(listener);
}

void AdSlot::CallListener(bool load, std::string_view method, java::Args args) {
  // The listener is copied under the lock and called outside it, so Java code may call Load or
  // Show from its callback without deadlock. It is looked up at call time: after Reset a queued
  // call finds none and does nothing.
  java::Object listener;
  {
    std::lock_guard lock(mutex_);
    listener = load ? loadListener_ : showListener_;
  }
  if (listener) listener.CallWith(method, args);
}

void AdSlot::Notify(bool load, std::string_view method) {
  host_.Worker().Post([self = shared_from_this(), load, method] { self->CallListener(load, method); });
}

void AdSlot::Load() {
  const AdOptions options = host_.Options();
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (loading_) return;
    if (ready_) {
      // Notify only posts to the worker, where CallListener takes the lock later, so calling it
      // with mutex_ held does not lock twice.
      Notify(true, "onAdLoadSuccess");
      return;
    }
    loading_ = true;
    generation = ++loadGeneration_;
  }
  host_.Worker().PostDelayed(options.loadSeconds,
                             [self = shared_from_this(), generation] { self->FinishLoad(generation); });
}

void AdSlot::FinishLoad(uint64_t generation) {
  // The mode is read when the load ends, while its duration was fixed in Load; switching to nofill
  // halfway through makes this load fail.
  const bool fill = host_.Options().mode.kind != AdMode::Kind::NoFill;
  {
    std::lock_guard lock(mutex_);
    if (generation != loadGeneration_) return;  // reset meanwhile
    loading_ = false;
    ready_ = fill;
  }
  if (fill) {
    CallListener(true, "onAdLoadSuccess");
  } else {
    const Value reason[] = {Value("no fill")};
    CallListener(true, "onAdFail", reason);
  }
}

bool AdSlot::IsReady() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

AdContent AdSlot::Content(double seconds) const {
  AdContent ad;
  ad.format = format_;
  ad.advertiser = "Desktop test ad";
  switch (format_) {
    case AdFormat::Interstitial:
      ad.headline = "Island Builders Weekly";
      ad.seconds = seconds;
      break;
    case AdFormat::Rewarded:
      ad.headline = "Watch to the end for your reward";
      ad.seconds = seconds;
      break;
    case AdFormat::Banner:
      ad.headline = "Ostrel: build higher";
      break;
  }
  return ad;
}

void AdSlot::Show(BannerPosition position) {
  const AdOptions options = host_.Options();
  uint64_t session;
  {
    std::lock_guard lock(mutex_);
    // A banner may be shown again while it is up, for instance to move it; a full-screen ad may
    // not.
    if (!ready_ || (showing_ && format_ != AdFormat::Banner)) {
      Log::Warn("desktop ad library: showAd() with no " + Describe() +
                (ready_ ? " free to show" : " loaded"));
      return;
    }
    session = ++session_;
    if (format_ != AdFormat::Banner) ready_ = false;  // a full-screen ad is used up by showing it
    showing_ = true;
  }
  const double seconds = format_ == AdFormat::Interstitial ? options.interstitialSeconds
                         : format_ == AdFormat::Rewarded   ? options.rewardedSeconds
                                                           : 0.0;
  const AdMode::Kind mode = options.mode.kind;
  // NoFill only affects loads, so an ad loaded before the switch to it is shown as with Fill.
  // Banners take this path in every mode.
  if (format_ == AdFormat::Banner || mode == AdMode::Kind::Fill || mode == AdMode::Kind::NoFill) {
    java::Runtime::PostToMainThread([self = shared_from_this(), session, seconds, position] {
      self->Present(session, seconds, position);
    });
    return;
  }
  // The automation modes answer at once, without the viewer.
  {
    std::lock_guard lock(mutex_);
    showing_ = false;
  }
  const bool rewarded = format_ == AdFormat::Rewarded;
  Notify(false, "onAdImpressed");
  // Watched on a rewarded slot queues onAdImpressed, onRewarded, onAdClosed; an interstitial gets
  // no reward call.
  if (mode == AdMode::Kind::Watched && rewarded) Notify(false, "onRewarded");
  Notify(false, "onAdClosed");
  // With a delay of 2.5 the reward is due 2.5 game seconds after this post, through whichever
  // listener is set by then.
  if (mode == AdMode::Kind::CloseThenReward && rewarded)
    host_.Worker().PostDelayed(options.mode.rewardDelay,
                               [self = shared_from_this()] { self->CallListener(false, "onRewarded"); });
}

void AdSlot::Present(uint64_t session, double seconds, BannerPosition position) {
  // Made once per shown ad and dropped on this thread too, so its block is recycled here.
  std::shared_ptr<AdViewer> viewer = MakeRecycledShared<Viewer>(weak_from_this(), session);
  if (format_ == AdFormat::Banner) {
    host_.Presenter().ShowBanner(Content(seconds), position, std::move(viewer));
  } else {
    host_.Presenter().ShowFullScreen(Content(seconds), std::move(viewer));
  }
}

void AdSlot::OnViewer(uint64_t session, Event event) {
  {
    std::lock_guard lock(mutex_);
    if (session != session_) return;  // an ad that was reset meanwhile
    if (event == Event::Closed) showing_ = false;
  }
  switch (event) {
    case Event::Shown:
      Notify(false, "onAdImpressed");
      break;
    case Event::Clicked:
      Notify(false, "onAdClicked");
      break;
    case Event::Completed:
      if (format_ == AdFormat::Rewarded) Notify(false, "onRewarded");
      break;
    case Event::Closed:
      Notify(false, "onAdClosed");
      break;
  }
}

void AdSlot::HideBanner() {
  {
    std::lock_guard lock(mutex_);
    if (format_ != AdFormat::Banner || !showing_) return;
    showing_ = false;
    // Clicks reported before the main thread takes the banner down now belong to an old session
    // and are ignored. ready_ stays set, so the banner can be shown again without a load.
    ++session_;
  }
  java::Runtime::PostToMainThread([self = shared_from_this()] { self->host_.Presenter().HideBanner(); });
}

void AdSlot::Reset() {
  bool wasShowing;
  {
    std::lock_guard lock(mutex_);
    wasShowing = showing_;
    loadListener_ = {};
    showListener_ = {};
    loading_ = ready_ = showing_ = false;
    ++loadGeneration_;
    ++session_;
  }
  if (!wasShowing) return;
  auto takeDown = [self = shared_from_this()] {
    if (self->format_ == AdFormat::Banner) {
      self->host_.Presenter().HideBanner();
    } else {
      self->host_.Presenter().DismissFullScreen();
    }
  };
  // Presenters may be called only on the main thread; from any other thread the removal is queued.
  if (java::IsMainThread()) {
    takeDown();
  } else {
    java::Runtime::PostToMainThread(takeDown);
  }
}

}  // namespace ostrel::sdk
