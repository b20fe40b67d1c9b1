#pragma once
// The small line under a result screen's population figure: how much of it the stacking earned
// and how much the roof's landing added. Filled each time the result screen opens.
#include <string>

#include "platform/Scene.h"
#include "platform/UI.h"

class PopulationBreakdown : public ostrel::Component {
 public:
  void OnEnable() override;
  std::string_view TypeName() const override { return "PopulationBreakdown"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // "120 stacking + 40 roof", or "120 stacking" while no roof has landed, written over `out`
  // (whose buffer is kept).
  static void FormatInto(std::string& out, int population, int roofBonus);

 private:
  std::string _shown;  // the line as last filled in
};
