#pragma once
// The Java side of the banner's event listener; each report goes on to the main thread through
// the ad dispatcher.
#include "ads/IBridge.h"
#include "platform/Java.h"

namespace Halden::Library {

class BannerListener {
 public:
  static constexpr const char* kInterface = "org.orbis.halden.game.ads.listener.GameBannerEventAdListener";

  BannerListener(AdAction onImpressed, AdAction onClick);

  // Any thread: the Java methods.
  void onAdImpressed() const;
  void onAdClicked() const;

  ostrel::java::Object ToJava() const;

 private:
  AdAction _onImpressed;
  AdAction _onClick;
};

}  // namespace Halden::Library
