#pragma once
// The grading of a landing by its distance from the centre of the floor below, shared by the
// floors and by the drop prediction of scripts and the autoplay bot.

// Divisors of the top floor's width, derived from the miss and perfect divisors.
struct LandingDivisors {
  float _destroy = 2;     // miss from W / _destroy
  float _score00 = 3.5f;  // edge from W / _score00
  float _score03 = 8;     // perfect up to W / _score03
  float _score02 = 6.5f;  // good up to W / _score02, normal beyond

  static LandingDivisors From(float destroyValue, float comboValue);
};

// -1 for a miss, else the grade: 0 edge, 1 normal, 2 good, 3 perfect. m is the absolute offset.
int LandingGrade(const LandingDivisors& d, float m, float width);
