#pragma once
// The reporting layer under the event catalogue: writes one log line per event, then hands the
// event with its parameter table to the analytics facade.
#include <string_view>

namespace WYX {

class WYXAnalytics {
 public:
  static void Click(std::string_view name);
  static void ClickRecordInt(std::string_view name, int value);
  static void ClickRecordInt(std::string_view name, int value1, int value2);
  static void ClickRecordInt(std::string_view name, int value1, int value2, int value3);
  static void ClickRecordString(std::string_view name, std::string_view value);
  static void ClickRecordString(std::string_view name, std::string_view values, int valuei);

  // Parameter keys of the click table.
  static constexpr std::string_view POSITION_X = "position_x_l";
  static constexpr std::string_view POSITION_Y = "position_y_l";
  static constexpr std::string_view SELECTION_POSITION = "selection_position_l";
  static constexpr std::string_view FLAG = "flag_s";
};

}  // namespace WYX
