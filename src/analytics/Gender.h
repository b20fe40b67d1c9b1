#pragma once
// A registered player's gender as the game knows it; the wire code differs (see QuillfinSDK).
#include <cstdint>

enum class Gender : int32_t { MALE = 0, FEMALE = 1, OTHER = 2 };

// The member's name, as the bridge's debug lines write it.
inline const char* ToString(Gender gender) {
  switch (gender) {
    case Gender::MALE:
      return "MALE";
    case Gender::FEMALE:
      return "FEMALE";
    case Gender::OTHER:
      return "OTHER";
  }
  return "";
}
