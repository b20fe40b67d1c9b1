#pragma once
// The swing-tuning table: a JSON object with the list "infoList" in rising floorNum.
#include <string_view>
#include <vector>

#include "stacking/SetPlayerInfo.h"

struct SetPlayerInfoList {
  std::vector<SetPlayerInfo> infoList;

  // Malformed text logs a warning and gives an empty list.
  static SetPlayerInfoList Parse(std::string_view text);
};
