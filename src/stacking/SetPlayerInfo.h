#pragma once
// One entry of the swing-tuning table: from which tower height it applies and how the crane swings.
#include "platform/Json.h"

struct SetPlayerInfo {
  int floorNum = 0;
  float rotateAngel = 0;  // swing amplitude, degrees
  float yR = 0;           // vertical bob amplitude
  float V = 0;            // swing speed, radians per second

  // Missing keys leave the field 0.
  static SetPlayerInfo FromJson(const ostrel::Json& obj);
};
