#pragma once
// The city controller: holds the tower type chosen for the stacking game and receives its result.
#include "data/BuildData.h"
#include "platform/Scene.h"
#include "stacking/FloorData02.h"

class Q_GameManager : public ostrel::Component {
 public:
  static Q_GameManager* Instance() { return _instance.get(); }

  // The tower's floors, population (the stacking game's score) and stars go to the city.
  void SetCurBuidData(const FloorData02& setCurFloor, int setPop, int setStarNum);

  void OnCreate() override { _instance = this; }
  std::string_view TypeName() const override { return "Q_GameManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // An element of a Global build table, shared by reference.
  BuildData* curBuildData = nullptr;

 private:
  static ostrel::Ref<Q_GameManager> _instance;
};
