#pragma once
// Picks the current level of each of the five tower types: the last unlocked entry before the
// first locked one of each build table.
#include <vector>

#include "data/BuildData.h"
#include "platform/Scene.h"

class BuildDataMgr : public ostrel::Component {
 public:
  static BuildDataMgr* Instance() { return _instance.get(); }

  static int SearchCurBuildId(const std::vector<BuildData>& buildDatas);
  // The current entry of tower type `type` (1 to 5); null when its table is empty.
  BuildData* Current(int type) const;

  void OnCreate() override { _instance = this; }
  void OnStart() override;
  std::string_view TypeName() const override { return "BuildDataMgr"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Element k: the current entry of build table k + 1, an element of that Global list.
  std::vector<BuildData*> CurBuildDataList;

 private:
  static ostrel::Ref<BuildDataMgr> _instance;
};
