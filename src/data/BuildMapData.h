#pragma once
// The whole city map and its file format: a byte-order mark, then compact JSON holding the single
// key "buildFloorDatas" with one object per tower.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildFloorData.h"

namespace ostrel {
class FieldWriter;
class JsonWriter;
}  // namespace ostrel

struct BuildMapData {
  // A full city: five districts of at most 7 x 7 cells.
  static constexpr size_t kMostTowers = 5 * 7 * 7;
  // The longest a tower's object is written (every number at its widest is under this).
  static constexpr size_t kMostBytesPerTower = 160;

  std::vector<BuildFloorData> buildFloorDatas;  // at most one per (streetId, areaId)

  std::string ToFileText() const;
  // The same text written into `out` after what it holds.
  void WriteFileText(ostrel::JsonWriter& out) const;
  // Absent (with the reason in `error`) when the text is not a city map at all. Towers that no
  // cell could hold are dropped and a repeated cell keeps its last tower, each with a warning,
  // so a hand-edited file cannot break the city.
  static std::optional<BuildMapData> FromFileText(std::string_view text, std::string* error = nullptr);

  void Describe(ostrel::FieldWriter& out) const;
};
