#pragma once
// How the desktop ad library puts its advertisements on screen. The library decides what to show
// and turns what the viewer does into its listener calls; a presenter only draws and reports.
// The window's presenter draws a full-screen overlay above the game and the UI (headline,
// advertiser, a countdown "Reward in N s" and a close button; the ad content takes clicks) and a
// banner strip at the top or bottom. Without a window the headless presenter stands in.
// Every presenter method is called on the main thread, and calls its viewer on the main thread.
#include <memory>
#include <string_view>

namespace ostrel::sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };
enum class BannerPosition { Top, Bottom };

struct AdContent {
  AdFormat format = AdFormat::Interstitial;
  // Texts the library keeps for the program's life (its own constants), so an ad copies none.
  std::string_view headline;    // the big text of the ad
  std::string_view advertiser;  // the small "Ad · ..." line
  double seconds = 0;           // countdown length in game seconds; 0 for banners
};

// What the viewer did. Each method at most once per shown ad, in this order where they happen:
// Shown, Clicked (any number, any time), Completed (the countdown reached 0), Closed.
class AdViewer {
 public:
  virtual ~AdViewer() = default;
  virtual void Shown() = 0;      // the ad is on screen
  virtual void Clicked() = 0;    // the ad content was tapped
  virtual void Completed() = 0;  // watched to the end: the countdown reached zero
  virtual void Closed() = 0;     // the close button was used; before Completed = closed early
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Covers the game with `ad`, starts its countdown and reports Shown. A full-screen ad already
  // up is replaced without reports.
  virtual void ShowFullScreen(const AdContent& ad, std::shared_ptr<AdViewer> viewer) = 0;
  // Takes the full-screen ad down without reports (the library closed it itself).
  virtual void DismissFullScreen() = 0;
  virtual void ShowBanner(const AdContent& ad, BannerPosition position, std::shared_ptr<AdViewer> viewer) = 0;
  virtual void HideBanner() = 0;
  // Once per frame with the frame's game time: runs the countdown.
  virtual void Step(double deltaSeconds) = 0;
};

// The countdown both presenters run: game seconds, with the engine's wait tolerance so a 5 s
// countdown at 60 frames per second completes on frame 300.
class AdCountdown {
 public:
  void Start(double seconds) {
    left_ = seconds;
    running_ = true;
  }
  void Stop() { running_ = false; }
  // True exactly once: on the step at which the countdown reaches zero.
  bool Step(double deltaSeconds) {
    if (!running_) return false;
    left_ -= deltaSeconds;
    if (left_ > 1e-4) return false;
    left_ = 0;
    running_ = false;
    return true;
  }
  bool running() const { return running_; }
  double secondsLeft() const { return left_ > 0 ? left_ : 0; }
  // Whole seconds to show ("3, 2, 1"): rounded up.
  int displaySeconds() const {
    const double s = secondsLeft();
    const int whole = static_cast<int>(s);
    return s - whole > 1e-4 ? whole + 1 : whole;
  }

 private:
  double left_ = 0;
  bool running_ = false;
};

}  // namespace ostrel::sdk
