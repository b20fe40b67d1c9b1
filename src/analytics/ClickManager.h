#pragma once
// Numbered game events: a fixed name with up to two small values, handed to the analytics bridge.
#include <string>
#include <string_view>

#include "platform/Scene.h"

class ClickManager : public ostrel::Component {
 public:
  static constexpr std::string_view _1020 = "1020 Game Start";
  static constexpr std::string_view _1021 = "1021 Game Complete";
  static constexpr std::string_view _1022 = "1022 Game Time";
  static constexpr std::string_view _1023 = "1023 Game Fail";
  static constexpr std::string_view _1024 = "1024 Game Pause";
  static constexpr std::string_view _1025 = "1025 Game Back Home";
  static constexpr std::string_view _6001 = "6001 Build Revive Show";
  static constexpr std::string_view _6002 = "6002 Build Revive No Click";

  static void Click(std::string_view clickName);
  static void ClickRecordString(std::string_view clickName, const std::string& value01);
  static void ClickRecordString(std::string_view clickName, const std::string& value01, int value02);
  static void ClickRecordInt(std::string_view clickName, int value01);
  static void ClickRecordInt(std::string_view clickName, int value01, int value02);

  std::string_view TypeName() const override { return "ClickManager"; }
};
