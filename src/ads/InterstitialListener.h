#pragma once
// The Java side of the interstitial's show listener; each report goes on to the main thread
// through the ad dispatcher.
#include "ads/IBridge.h"
#include "platform/Java.h"

namespace Halden::Library {

class InterstitialListener {
 public:
  static constexpr const char* kInterface = "org.orbis.halden.game.ads.listener.GameInterstitialAdListener";

  // Close first: the reverse of the show listener operation's order.
  InterstitialListener(AdAction onClose, AdAction onClick, AdAction onShow);

  // Any thread: the Java methods.
  void onAdImpressed() const;
  void onAdClicked() const;
  void onAdClosed() const;

  ostrel::java::Object ToJava() const;

 private:
  AdAction _onShow;
  AdAction _onClick;
  AdAction _onClose;
};

}  // namespace Halden::Library
