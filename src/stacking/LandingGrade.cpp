#include "stacking/LandingGrade.h"

LandingDivisors LandingDivisors::From(float destroyValue, float comboValue) {
  float q = (comboValue - destroyValue) * 0.25f;
  return {destroyValue, comboValue - 3 * q, comboValue, comboValue - q};
}

int LandingGrade(const LandingDivisors& d, float m, float width) {
  // The order of the tests is the rule: miss, edge, perfect, then good or normal.
  if (m >= width / d._destroy) return -1;
  if (m >= width / d._score00) return 0;
  if (m <= width / d._score03) return 3;
  return m <= width / d._score02 ? 2 : 1;
}
