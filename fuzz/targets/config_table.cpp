// The configuration tables as the main scene's loader reads them: the first byte picks the table
// ('0' guide texts, '1' tower levels, '2' missions, '3' districts), the rest is that table's file.
// The loader also creates and reads back the progress file that goes with the table.
#include <cstdlib>

#include "FuzzScratch.h"
#include "data/Global.h"
#include "data/LoadData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzScratch::Clear();
  const std::string_view table = FuzzScratch::Text(data + 1, size - 1);
  Global& g = Global::Instance();
  LoadData loader;
  switch (data[0] % 4) {
    case 0:
      FuzzScratch::WriteAsset("Q_Cfg/DialogCfg.json", table);
      g.dialogList.clear();
      loader.LoadDialogData();
      break;
    case 1: {
      FuzzScratch::WriteAsset("Q_Cfg/BuildDataCfg1.json", table);
      std::vector<BuildData>& list = *g.BuildDataList(1);
      list.clear();
      loader.DoLoadBuildData(list, "BuildDataCfg1");
      // The lock file written for a fresh start must read back as the same locks.
      std::vector<BuildData> again;
      loader.DoLoadBuildData(again, "BuildDataCfg1");
      if (again.size() != list.size()) std::abort();
      for (size_t i = 0; i < list.size(); ++i)
        if (again[i].isLock != list[i].isLock) std::abort();
      break;
    }
    case 2:
      FuzzScratch::WriteAsset("Q_Cfg/MissionCfg.json", table);
      g.MissionDataList.clear();
      g.missionFinishList.clear();
      loader.LoadMissionData();
      if (g.missionFinishList.size() < g.MissionDataList.size()) std::abort();
      break;
    default:
      FuzzScratch::WriteAsset("Q_Cfg/StreetDataCfg.json", table);
      g.StreetDataList.clear();
      g.streetLockList.clear();
      loader.LoadStreetData();
      if (g.streetLockList.size() < g.StreetDataList.size()) std::abort();
      break;
  }
  return 0;
}
