/*
 * Empties the tables and lists of the one Global instance and clears its callback and counter.
 */
#include "support/GameRecords.h"

#include "data/Global.h"

namespace ostrel::test {

void ResetGameRecords() {
  Global& g = Global::Instance();
  // Table numbers start at 1, not 0.
  for (int table = 1; table <= 5; ++table) g.BuildDataList(table)->clear();
  g.MissionDataList.clear();
  g.StreetDataList.clear();
  g.missionFinishList.clear();
  g.streetLockList.clear();
  g.dialogList.clear();
  g.FinishBuildAction = nullptr;
  g.GameCount = 0;
}

}  // namespace ostrel::test
