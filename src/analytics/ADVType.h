#pragma once
// The kind of advertisement in the ad-funnel calls of the analytics bridge.
#include <cstdint>

enum class ADVType : int32_t { REWARD = 0, INTERSTITIAL = 1, BANNER = 2, NATIVE = 3 };

// The member's name, as one debug line of the bridge writes it.
inline const char* ToString(ADVType type) {
  switch (type) {
    case ADVType::REWARD:
      return "REWARD";
    case ADVType::INTERSTITIAL:
      return "INTERSTITIAL";
    case ADVType::BANNER:
      return "BANNER";
    case ADVType::NATIVE:
      return "NATIVE";
  }
  return "";
}
