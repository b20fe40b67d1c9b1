/*
 * Copies one JSON object into a record, field by field, under keys spelled exactly like the
 * fields.
 */
#include "stacking/SetPlayerInfo.h"

SetPlayerInfo SetPlayerInfo::FromJson(const ostrel::Json& obj) {
  SetPlayerInfo info;
  ostrel::ReadField(obj, "floorNum", info.floorNum);
  ostrel::ReadField(obj, "rotateAngel", info.rotateAngel);
  ostrel::ReadField(obj, "yR", info.yR);
  ostrel::ReadField(obj, "V", info.V);
  return info;
}
