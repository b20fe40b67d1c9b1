#pragma once
// The city map file "BuildMapDataJson.txt" in the data folder, read once when the city starts
// and rewritten after every placement.
#include <string_view>

#include "data/BuildMapData.h"

struct BuildMapFile {
  static constexpr std::string_view kFileName = "BuildMapDataJson.txt";
  // Far above a city with every cell of every district built (about 110 bytes a tower).
  static constexpr size_t kMaxBytes = size_t{4} << 20;

  // Writes the map, replacing the file. A failed write is reported once for the session: the map
  // in memory stays and the next placement writes again. False when it failed, or when the file
  // was found unreadable at load (it is never replaced then).
  static bool Save(const BuildMapData& map);

  // Replaces `map` with the file's map and returns true. A missing file is first copied from the
  // package assets; when that fails too, `map` keeps its content and the result is false. A file
  // that is not a city map, or is larger than one can be, is moved aside (kept for inspection)
  // and the map starts empty. A file that cannot be read starts the map empty and is kept.
  static bool Load(BuildMapData& map);
};
