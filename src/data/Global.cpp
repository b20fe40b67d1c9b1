/*
 * Gives access to the single set of game records and lists them for inspection. Callers reach the
 * build tables by number through BuildDataList, which returns the live list, so changes made
 * through the pointer are changes to the shared state.
 */
#include "data/Global.h"

#include "platform/Scene.h"

Global& Global::Instance() {
  static Global instance;
  return instance;
}

std::vector<BuildData>* Global::BuildDataList(int table) {
  switch (table) {
    case 1:
      return &BuildDataList1;
    case 2:
      return &BuildDataList2;
    case 3:
      return &BuildDataList3;
    case 4:
      return &BuildDataList4;
    case 5:
      return &BuildDataList5;
    default:
      // Callers with a number from outside must test for null; loops over 1 to 5 can dereference
      // directly.
      return nullptr;
  }
}

void Global::Describe(ostrel::FieldWriter& out) const {
  auto build = [](ostrel::FieldWriter& w, const BuildData& d) { d.Describe(w); };
  out.List("BuildDataList1", BuildDataList1, build);
  out.List("BuildDataList2", BuildDataList2, build);
  out.List("BuildDataList3", BuildDataList3, build);
  out.List("BuildDataList4", BuildDataList4, build);
  out.List("BuildDataList5", BuildDataList5, build);
  out.List("MissionDataList", MissionDataList,
           [](ostrel::FieldWriter& w, const MissionData& d) { d.Describe(w); });
  out.List("StreetDataList", StreetDataList,
           [](ostrel::FieldWriter& w, const StreetData& d) { d.Describe(w); });
  out.Values("missionFinishList", missionFinishList);
  out.Values("streetLockList", streetLockList);
  out.Values("dialogList", dialogList);
  // A callable has no value to print, so only whether one is set is shown.
  out.Field("FinishBuildAction", static_cast<bool>(FinishBuildAction));
  OSTREL_FIELDS(out, GameCount);
}
