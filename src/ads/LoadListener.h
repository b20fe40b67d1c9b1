#pragma once
// The Java side of a load listener: the library reports on its own thread, and each report is
// handed on to the main thread through the ad dispatcher.
#include "ads/IBridge.h"
#include "platform/Java.h"

namespace Halden::Library {

class LoadListener {
 public:
  static constexpr const char* kInterface = "org.orbis.halden.game.ads.listener.AdLoadListener";

  LoadListener(AdAction onSuccess, AdFailAction onFail);

  // Any thread: the Java methods.
  void onAdLoadSuccess() const;
  void onAdFail(const std::string& errorMsg) const;

  // A Java proxy of the interface that forwards to a copy of this listener.
  ostrel::java::Object ToJava() const;

 private:
  AdAction _onSuccess;
  AdFailAction _onFail;
};

}  // namespace Halden::Library
