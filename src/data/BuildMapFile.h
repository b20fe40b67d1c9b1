#pragma once
// The city map file "BuildMapDataJson.txt" in the data folder, read once when the city starts
// and rewritten after every placement.
#include <string_view>

#include "data/BuildMapData.h"

struct BuildMapFile {
  static constexpr std::string_view kFileName = "BuildMapDataJson.txt";

  // Writes the map, replacing the file. A failed write is a warning only: the map in memory stays
  // and the next placement writes again. False when it failed.
  static bool Save(const BuildMapData& map);

  // Replaces `map` with the file's map and returns true. A missing file is first copied from the
  // package assets; when that fails too, `map` keeps its content and the result is false. A file
  // that is not a city map is moved aside (kept for inspection) and the map starts empty.
  static bool Load(BuildMapData& map);
};
