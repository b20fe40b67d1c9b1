/*
 * Publishes the ad classes to the Java runtime and backs them with one Library object that owns
 * the options, the worker, the current presenter and the ad slots. A static Java call finds the
 * library through Lib() and forwards to a slot; the slot comes back through the Host interface for
 * options, worker and presenter. The runtime's frame hook steps the presenter, which moves the
 * countdowns on. Shutdown destroys the object, while class handles may live on.
 */
#include "sdk/ads/AdLibrary.h"

#include "engine/java/ClassDef.h"
#include "engine/java/Runtime.h"
#include "platform/App.h"

namespace ostrel::sdk {

using java::Args;
using java::ClassBuilder;
using java::Value;

namespace {

class Library : public AdSlot::Host {
 public:
  Library() : worker_("ads-worker") {
    headless_ = std::make_shared<HeadlessAdPresenter>();
    presenter_ = headless_;
    // The slots receive *this before the constructor is done, so an AdSlot constructor may only
    // store the host, not call it.
    interstitial_ = std::make_shared<AdSlot>(AdFormat::Interstitial, *this);
    reward_ = std::make_shared<AdSlot>(AdFormat::Rewarded, *this);
    banner_ = std::make_shared<AdSlot>(AdFormat::Banner, *this);
  }

  // Returns a copy under the lock, because the worker and Java callers read the options while
  // another thread may set them; a caller then works on one consistent set.
  AdOptions Options() const override {
    std::lock_guard lock(mutex_);
    return options_;
  }
  void SetOptions(const AdOptions& o) {
    std::lock_guard lock(mutex_);
    options_ = o;
  }
  AdPresenter& Presenter() override { return *presenter_; }
  java::Looper& Worker() override { return worker_; }

  // The outgoing presenter takes its ads down before the swap, as later hide and dismiss calls
  // reach only the new one. Null falls back to the headless presenter kept since construction, so
  // presenter_ is never null.
  void SetPresenter(std::shared_ptr<AdPresenter> p) {
    presenter_->DismissFullScreen();
    presenter_->HideBanner();
    presenter_ = p ? std::move(p) : headless_;
  }
  HeadlessAdPresenter* Headless() { return presenter_ == headless_ ? headless_.get() : nullptr; }

  void Destroy() {
    for (auto* slot : {&interstitial_, &reward_, &banner_}) (*slot)->Reset();
  }

  AdSlot& interstitial() { return *interstitial_; }
  AdSlot& reward() { return *reward_; }
  AdSlot& banner() { return *banner_; }

  bool consent = false;

 private:
  mutable std::mutex mutex_;
  AdOptions options_;
  java::Looper worker_;
  std::shared_ptr<HeadlessAdPresenter> headless_;
  std::shared_ptr<AdPresenter> presenter_;
  std::shared_ptr<AdSlot> interstitial_, reward_, banner_;
};

// The holder is allocated once and not freed, so no static destructor tears the library down at
// process exit; the shutdown hook empties it instead.
std::unique_ptr<Library>& TheLibrary() {
  static auto* lib = new std::unique_ptr<Library>();
  return *lib;
}

// A class handle kept from before a shutdown reaches the library that is installed now, if any.
Library& Lib() {
  if (!TheLibrary())
    throw java::Exception("java.lang.IllegalStateException", "the desktop ad library is not installed");
  return *TheLibrary();
}

void RegisterListenerInterfaces() {
  ClassBuilder(std::string(kAdLoadListener))
      .AsInterface()
      .Abstract("onAdLoadSuccess", "()V")
      .Abstract("onAdFail", "(Ljava/lang/String;)V")
      .Register();
  ClassBuilder(std::string(kInterstitialListener))
      .AsInterface()
      .Abstract("onAdImpressed", "()V")
      .Abstract("onAdClicked", "()V")
      .Abstract("onAdClosed", "()V")
      .Register();
  ClassBuilder(std::string(kRewardListener))
      .AsInterface()
      .Abstract("onAdImpressed", "()V")
      .Abstract("onAdClicked", "()V")
      .Abstract("onAdClosed", "()V")
      .Abstract("onRewarded", "()V")
      .Register();
  ClassBuilder(std::string(kBannerListener))
      .AsInterface()
      .Abstract("onAdImpressed", "()V")
      .Abstract("onAdClicked", "()V")
      .Register();
}

// Turns a dotted class name into a JNI type descriptor: "java.lang.String" becomes
// "Ljava/lang/String;".
std::string Jni(std::string_view dotted) {
  std::string s = "L" + std::string(dotted) + ";";
  for (char& c : s)
    if (c == '.') c = '/';
  return s;
}

// The methods every ad class has; `slot` picks the library's slot for that class.
ClassBuilder AdClass(std::string_view name, std::string_view listener, AdSlot& (Library::*slot)()) {
  // The lambdas keep the member pointer, not a slot, and go through Lib() on each call, so a
  // handle that outlives a reinstall reaches the new slots. The builder is returned unregistered
  // because showAd differs between the classes; the caller adds it and then calls Register.
  ClassBuilder b{std::string(name)};
  b.Static("setAdLoadStatusListener", "(" + Jni(kAdLoadListener) + ")V",
           [slot](Args a) {
             (Lib().*slot)().SetLoadListener(a[0].AsObject());
             return Value();
           })
      .Static("loadAd", "()V",
              [slot](Args) {
                (Lib().*slot)().Load();
                return Value();
              })
      .Static("isAdReady", "()Z", [slot](Args) { return Value((Lib().*slot)().IsReady()); })
      .Static("setAdListener", "(" + Jni(listener) + ")V", [slot](Args a) {
        (Lib().*slot)().SetShowListener(a[0].AsObject());
        return Value();
      });
  return b;
}

void RegisterClasses() {
  RegisterListenerInterfaces();
  ClassBuilder(std::string(kAdSdkClass))
      .Static("initADSDK", "(Landroid/app/Application;)V",
              [](Args) {
                Log::Info("desktop ad library: initialised");
                return Value();
              })
      .Static("setHaldenConsentEnable", "(Landroid/content/Context;Z)V",
              [](Args a) {
                Lib().consent = a[1].AsBool();
                return Value();
              })
      .Static("isHaldenConsentEnable", "()Z", [](Args) { return Value(Lib().consent); })
      .Static("onDestory", "()V",
              [](Args) {
                Lib().Destroy();
                return Value();
              })
      .Register();

  ClassBuilder interstitial = AdClass(kInterstitialAdClass, kInterstitialListener, &Library::interstitial);
  interstitial.Static("showAd", "()V", [](Args) {
    Lib().interstitial().Show();
    return Value();
  });
  interstitial.Register();

  ClassBuilder reward = AdClass(kRewardVideoAdClass, kRewardListener, &Library::reward);
  reward.Static("showAd", "()V", [](Args) {
    Lib().reward().Show();
    return Value();
  });
  reward.Register();

  ClassBuilder banner = AdClass(kBannerAdClass, kBannerListener, &Library::banner);
  banner
      .Static("showAd", "(Ljava/lang/String;)V",
              [](Args a) {
                // Only "t" means top; "b" and any other text mean bottom, the latter with a
                // warning.
                const std::string where = a[0].AsString();
                if (where != "t" && where != "b")
                  Log::Warn("desktop ad library: banner position \"" + where +
                            "\" is neither \"t\" nor \"b\"; using the bottom");
                Lib().banner().Show(where == "t" ? BannerPosition::Top : BannerPosition::Bottom);
                return Value();
              })
      .Static("hideBannerAd", "()V", [](Args) {
        Lib().banner().HideBanner();
        return Value();
      });
  banner.Register();
}

}  // namespace

void AdLibrary::Install(const AdOptions& options) {
  // A repeated call stops here, so the classes, the frame hook and the shutdown hook are not
  // registered twice for one library.
  if (TheLibrary()) {
    SetOptions(options);
    return;
  }
  TheLibrary() = std::make_unique<Library>();
  // The options go in before the classes are registered, so the first Java call already sees them.
  Lib().SetOptions(options);
  RegisterClasses();
  // Presenter() is asked anew on each frame, so a swap takes effect on the next step; the check
  // covers a frame after the library was destroyed.
  java::Runtime::EveryFrame([](double dt) {
    if (TheLibrary()) Lib().Presenter().Step(dt);
  });
  java::Runtime::AtShutdown([] { TheLibrary().reset(); });
}

bool AdLibrary::IsInstalled() {
  return TheLibrary() != nullptr;
}

void AdLibrary::SetOptions(const AdOptions& options) {
  if (TheLibrary()) Lib().SetOptions(options);
}

AdOptions AdLibrary::Options() {
  return TheLibrary() ? Lib().Options() : AdOptions{};
}

void AdLibrary::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
  if (TheLibrary()) Lib().SetPresenter(std::move(presenter));
}

HeadlessAdPresenter* AdLibrary::Headless() {
  return TheLibrary() ? Lib().Headless() : nullptr;
}

}  // namespace ostrel::sdk
