/*
 * Queues the outcome of an ad load, reported by Java, as a main-thread action.
 */
#include "ads/LoadListener.h"

#include <memory>

#include "ads/HaldenLoom.h"

using ostrel::java::Args;
using ostrel::java::Value;

namespace Halden::Library {

LoadListener::LoadListener(AdAction onSuccess, AdFailAction onFail)
    : _onSuccess(std::move(onSuccess)), _onFail(std::move(onFail)) {}

void LoadListener::onAdLoadSuccess() const {
  Loom::ExecuteOnMainThread(_onSuccess);
}

void LoadListener::onAdFail(const std::string& errorMsg) const {
  // Tested here because the closure below is never empty itself, so the queue would accept it and
  // then call an unset callback. The message is captured by value, since the closure runs after
  // the report returns.
  if (!_onFail) return;
  Loom::ExecuteOnMainThread([fail = _onFail, errorMsg] { fail(errorMsg); });
}

ostrel::java::Object LoadListener::ToJava() const {
  auto self = std::make_shared<const LoadListener>(*this);
  return ostrel::java::ProxyBuilder(kInterface)
      .On("onAdLoadSuccess", std::function<void()>([self] { self->onAdLoadSuccess(); }))
      .On("onAdFail",
          [self](Args args) {
            // A report without arguments still reaches the callback, with an empty message.
            self->onAdFail(args.empty() ? std::string() : args[0].AsString());
            return Value();
          })
      .Build();
}

}  // namespace Halden::Library
