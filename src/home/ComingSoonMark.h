#pragma once
// A "Coming soon" sign over a district that never opens in this version (no unlock in the street
// table), so it reads as a later district instead of an empty lot. Only the sign shows or hides;
// the district itself is left alone.
#include "platform/Scene.h"

class ComingSoonMark : public ostrel::Component {
 public:
  int district = 0;  // 1-based, as the street table's entry district - 1
  ostrel::Ref<ostrel::SceneObject> sign;

  // District 1 is open from the start; any later one with no unlock population never opens.
  static bool NeverOpens(int district);

  void OnEnable() override;
  std::string_view TypeName() const override { return "ComingSoonMark"; }
  void Describe(ostrel::FieldWriter& out) const override;
};
