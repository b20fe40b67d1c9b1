// The progress files of the data folder: a lock file and the mission file, both the whole input,
// read for a table of 0 to 63 entries (the first byte). Whatever the file holds, every entry gets
// a value, and what is written back reads back the same.
#include <cstdlib>

#include "FuzzScratch.h"
#include "data/ProgressFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzScratch::Clear();
  const size_t entries = data[0] % 64;
  const std::string_view file = FuzzScratch::Text(data + 1, size - 1);
  FuzzScratch::WriteData("BuildDataCfg2LockState.txt", file);
  FuzzScratch::WriteData("MissionFinishCfg.txt", file);

  auto firstStart = [](size_t i) { return i != 0; };
  std::vector<bool> locks = ProgressFile::ReadLocks("BuildDataCfg2LockState.txt", entries, firstStart);
  std::vector<int> finished = ProgressFile::ReadFinished("MissionFinishCfg.txt", entries);
  if (locks.size() < entries || finished.size() < entries) std::abort();
  for (int f : finished)
    if (f != 0 && f != 1) std::abort();

  if (!ProgressFile::WriteLocks("BuildDataCfg2LockState.txt", locks)) std::abort();
  if (!ProgressFile::WriteFinished("MissionFinishCfg.txt", finished)) std::abort();
  if (ProgressFile::ReadLocks("BuildDataCfg2LockState.txt", entries, firstStart) != locks) std::abort();
  if (ProgressFile::ReadFinished("MissionFinishCfg.txt", entries) != finished) std::abort();
  return 0;
}
