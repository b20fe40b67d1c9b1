#pragma once
// One tower standing on the city map, as it is kept in the city map file.
#include "platform/Json.h"

namespace ostrel {
class FieldWriter;
class JsonWriter;
}  // namespace ostrel

struct BuildFloorData {
  int streetId = 0;   // district, 1-based
  int areaId = 0;     // cell: posX * grid size + posY
  int colorType = 0;  // 1 to 5
  int pop = 0;
  int starNum = 0;      // 0 to 3
  int typeBuildId = 0;  // model index within the colour's model list, 0 to 4
  bool perfectBuid = false;

  // The seven keys in file order.
  ostrel::Json ToJson() const;
  // The same object written straight into `out`.
  void Write(ostrel::JsonWriter& out) const;
  // Keys by name; a missing key or a value of the wrong type reads as 0 or false.
  static BuildFloorData FromJson(const ostrel::Json& obj);

  void Describe(ostrel::FieldWriter& out) const;
  bool operator==(const BuildFloorData&) const = default;
};
