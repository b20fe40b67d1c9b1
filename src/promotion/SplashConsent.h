#pragma once
// The analytics library's consent answers that the splash rules need.
namespace GameCenter::Splash {

class SplashConsent {
 public:
  // False when the analytics library cannot say.
  static bool IsEurope();
  static bool IsPersonalizedAdAgree();
};

}  // namespace GameCenter::Splash
