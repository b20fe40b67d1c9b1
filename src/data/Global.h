#pragma once
// The process-wide holder of the game's records. It outlives scene reloads: the loader refills
// only lists that are empty. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "data/BuildData.h"
#include "data/MissionData.h"
#include "data/StreetData.h"

namespace ostrel {
class FieldWriter;
}

// Room for any text of the tables (the longest, a guide line, is 122 bytes), so a text shown
// from them never grows its buffer in play.
inline constexpr size_t kLongestTableText = 256;

class Global {
 public:
  static Global& Instance();  // created on first use, never torn down

  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // Build tables 1 to 5: the table number is the tower's colour type, entries are its levels.
  std::vector<BuildData> BuildDataList1;
  std::vector<BuildData> BuildDataList2;
  std::vector<BuildData> BuildDataList3;
  std::vector<BuildData> BuildDataList4;
  std::vector<BuildData> BuildDataList5;
  std::vector<MissionData> MissionDataList;
  std::vector<StreetData> StreetDataList;
  std::vector<int> missionFinishList;       // per mission: 1 finished, 0 not; mirrors its progress file
  std::vector<bool> streetLockList;         // per street: true locked; mirrors its progress file
  std::vector<std::string> dialogList;      // guide texts by index
  std::function<void()> FinishBuildAction;  // run when the city returns after a stacking game
  int GameCount = 0;                        // launch counter, mirror of the stored "GameCount"

  // Build table 1 to 5 by number; null for any other number.
  std::vector<BuildData>* BuildDataList(int table);

  void Describe(ostrel::FieldWriter& out) const;

 private:
  Global() = default;
};
