/*
 * Chooses, at start, one entry from each of the five build tables and keeps pointers to them for
 * Current. These point into Global's lists, so a list that grows or is replaced afterwards makes
 * them invalid until OnStart runs again.
 */
#include "city/BuildDataMgr.h"

#include "data/Global.h"

using namespace ostrel;

Ref<BuildDataMgr> BuildDataMgr::_instance;

// Locks of open, open, locked, open give 1: the scan ends at the first lock. An empty list or a
// locked first entry gives 0, so the caller checks for empty before indexing.
int BuildDataMgr::SearchCurBuildId(const std::vector<BuildData>& buildDatas) {
  int current = 0;
  for (int i = 0; i < std::ssize(buildDatas); ++i) {
    if (buildDatas[i].isLock) break;
    current = i;
  }
  return current;
}

void BuildDataMgr::OnStart() {
  CurBuildDataList.clear();
  for (int table = 1; table <= 5; ++table) {
    std::vector<BuildData>& list = *Global::Instance().BuildDataList(table);
    CurBuildDataList.push_back(list.empty() ? nullptr : &list[SearchCurBuildId(list)]);
  }
}

BuildData* BuildDataMgr::Current(int type) const {
  return type >= 1 && type <= std::ssize(CurBuildDataList) ? CurBuildDataList[type - 1] : nullptr;
}

void BuildDataMgr::Describe(FieldWriter& out) const {
  out.List("CurBuildDataList", CurBuildDataList, [](FieldWriter& w, const BuildData* d) {
    if (d) d->Describe(w);
  });
}
