#include "city/Q_GameManager.h"

#include "city/ResManager.h"

ostrel::Ref<Q_GameManager> Q_GameManager::_instance;

void Q_GameManager::SetCurBuidData(const FloorData02& setCurFloor, int setPop, int setStarNum) {
  if (auto* res = ResManager::Instance()) res->FloorNewBuild = setCurFloor;
  if (!curBuildData) return;
  curBuildData->population = setPop;
  curBuildData->starNum = setStarNum;
}

void Q_GameManager::Describe(ostrel::FieldWriter& out) const {
  if (curBuildData)
    out.Record("curBuildData", [&](ostrel::FieldWriter& w) { curBuildData->Describe(w); });
  else
    out.Field("curBuildData", ostrel::Json());
}
