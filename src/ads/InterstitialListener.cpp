/*
 * Passes an interstitial's show reports from Java to the main thread. ToJava builds a proxy around
 * a copy of the listener, and each proxy method queues the matching callback, which runs later
 * than the report itself.
 */
#include "ads/InterstitialListener.h"

#include <memory>

#include "ads/HaldenLoom.h"

namespace Halden::Library {

InterstitialListener::InterstitialListener(AdAction onClose, AdAction onClick, AdAction onShow)
    : _onShow(std::move(onShow)), _onClick(std::move(onClick)), _onClose(std::move(onClose)) {}

void InterstitialListener::onAdImpressed() const {
  Loom::ExecuteOnMainThread(_onShow);
}

void InterstitialListener::onAdClicked() const {
  Loom::ExecuteOnMainThread(_onClick);
}

void InterstitialListener::onAdClosed() const {
  Loom::ExecuteOnMainThread(_onClose);
}

ostrel::java::Object InterstitialListener::ToJava() const {
  // One copy shared by the three closures, so the proxy does not depend on this object's lifetime.
  auto self = std::make_shared<const InterstitialListener>(*this);
  return ostrel::java::ProxyBuilder(kInterface)
      .On("onAdImpressed", [self] { self->onAdImpressed(); })
      .On("onAdClicked", [self] { self->onAdClicked(); })
      .On("onAdClosed", [self] { self->onAdClosed(); })
      .Build();
}

}  // namespace Halden::Library
