#pragma once
// The Java side of the rewarded video's show listener; each report goes on to the main thread
// through the ad dispatcher, in the order the library made them.
#include "ads/IBridge.h"
#include "platform/Java.h"

namespace Halden::Library {

class RewardListener {
 public:
  static constexpr const char* kInterface = "org.orbis.halden.game.ads.listener.GameRewardAdListener";

  RewardListener(AdAction onShow, AdAction onClick, AdAction onClose, AdAction onReward);

  // Any thread: the Java methods.
  void onAdImpressed() const;
  void onAdClicked() const;
  void onAdClosed() const;
  void onRewarded() const;

  ostrel::java::Object ToJava() const;

 private:
  AdAction _onReward;
  AdAction _onShow;
  AdAction _onClick;
  AdAction _onClose;
};

}  // namespace Halden::Library
