/*
 * Pairs two banner callbacks with a Java listener object whose methods queue them for the main
 * thread.
 */
#include "ads/BannerListener.h"

#include <memory>

#include "ads/HaldenLoom.h"

namespace Halden::Library {

BannerListener::BannerListener(AdAction onImpressed, AdAction onClick)
    : _onImpressed(std::move(onImpressed)), _onClick(std::move(onClick)) {}

void BannerListener::onAdImpressed() const {
  Loom::ExecuteOnMainThread(_onImpressed);
}

void BannerListener::onAdClicked() const {
  Loom::ExecuteOnMainThread(_onClick);
}

ostrel::java::Object BannerListener::ToJava() const {
  // Both closures share one heap copy, so the proxy still works after this listener, often a
  // temporary, is gone.
  auto self = std::make_shared<const BannerListener>(*this);
  return ostrel::java::ProxyBuilder(kInterface)
      .On("onAdImpressed", [self] { self->onAdImpressed(); })
      .On("onAdClicked", [self] { self->onAdClicked(); })
      .Build();
}

}  // namespace Halden::Library
