/*
 * Asks the analytics library's Java class for its consent answers by method name; while that class
 * cannot be found, each answer is false.
 */
#include "promotion/SplashConsent.h"

#include <string_view>

#include "platform/Java.h"

namespace GameCenter::Splash {

namespace {
bool Ask(std::string_view method) {
  ostrel::java::Class sdk = ostrel::java::Class::Find("com.quillfin.library.QuillFinSDK");
  return sdk && sdk.CallStatic(method).AsBool();
}
}  // namespace

bool SplashConsent::IsEurope() {
  return Ask("isEurope");
}
bool SplashConsent::IsPersonalizedAdAgree() {
  return Ask("isPersonalizedAdEnable");
}

}  // namespace GameCenter::Splash
