#pragma once
// The tip under a tower type button: the floor count of the type's current level and how many
// floors it has grown since the first level.
#include "platform/Scene.h"
#include "platform/UI.h"

class TipBuild : public ostrel::Component {
 public:
  void SetTxt(int _towerNum, int _addNum);
  std::string_view TypeName() const override { return "TipBuild"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Text> towerNum;
  ostrel::Ref<ostrel::Text> addNum;
};
