/*
 * Passes a rewarded video's show reports from Java to the main thread, each as a queued callback.
 */
#include "ads/RewardListener.h"

#include <memory>

#include "ads/HaldenLoom.h"

namespace Halden::Library {

// The parameters share one type, so swapped arguments would still compile: the order is show,
// click, close, reward, while the members are initialised reward first, as the class declares
// them.
RewardListener::RewardListener(AdAction onShow, AdAction onClick, AdAction onClose, AdAction onReward)
    : _onReward(std::move(onReward)),
      _onShow(std::move(onShow)),
      _onClick(std::move(onClick)),
      _onClose(std::move(onClose)) {}

void RewardListener::onAdImpressed() const {
  Loom::ExecuteOnMainThread(_onShow);
}

void RewardListener::onAdClicked() const {
  Loom::ExecuteOnMainThread(_onClick);
}

void RewardListener::onAdClosed() const {
  Loom::ExecuteOnMainThread(_onClose);
}

void RewardListener::onRewarded() const {
  Loom::ExecuteOnMainThread(_onReward);
}

ostrel::java::Object RewardListener::ToJava() const {
  // Shared ownership keeps the copied callbacks alive as long as a proxy closure holds them.
  auto self = std::make_shared<const RewardListener>(*this);
  return ostrel::java::ProxyBuilder(kInterface)
      .On("onAdImpressed", [self] { self->onAdImpressed(); })
      .On("onAdClicked", [self] { self->onAdClicked(); })
      .On("onAdClosed", [self] { self->onAdClosed(); })
      .On("onRewarded", [self] { self->onRewarded(); })
      .Build();
}

}  // namespace Halden::Library
