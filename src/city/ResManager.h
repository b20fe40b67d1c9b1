#pragma once
// The city's tower models and population. Holds the result of the last stacking game until the
// tower is placed.
#include "platform/Scene.h"
#include "stacking/FloorData02.h"

class ResManager : public ostrel::Component {
 public:
  static ResManager* Instance() { return _instance.get(); }

  void OnCreate() override { _instance = this; }
  std::string_view TypeName() const override { return "ResManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  FloorData02 FloorNewBuild;

 private:
  static ostrel::Ref<ResManager> _instance;
};
