/*
 * Sets the sign whenever the component is enabled, reading the street table at that moment; a
 * district outside the table gets no sign.
 */
#include "home/ComingSoonMark.h"

#include "data/Global.h"

using namespace ostrel;

bool ComingSoonMark::NeverOpens(int district) {
  const auto& streets = Global::Instance().StreetDataList;
  if (district <= 1 || district > static_cast<int>(streets.size())) return false;
  return streets[district - 1].unlockPopulation <= 0;
}

void ComingSoonMark::OnEnable() {
  if (sign) sign->SetActive(NeverOpens(district));
}

void ComingSoonMark::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, district, sign);
}
