// The city map file "BuildMapDataJson.txt" as the city reads it at start. A file that is a map
// loads; one that is not is moved aside and the city starts empty. A loaded map, saved again,
// loads back the same.
#include <cstdlib>

#include "FuzzScratch.h"
#include "data/BuildMapFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratch::Clear();
  FuzzScratch::WriteData(BuildMapFile::kFileName, FuzzScratch::Text(data, size));
  BuildMapData map;
  if (!BuildMapFile::Load(map)) std::abort();  // the file is there, so the city always gets a map

  if (!BuildMapFile::Save(map)) std::abort();
  BuildMapData again;
  if (!BuildMapFile::Load(again)) std::abort();
  if (again.buildFloorDatas != map.buildFloorDatas) std::abort();
  return 0;
}
