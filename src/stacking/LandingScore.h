#pragma once
// What a landed floor adds to the score and to the combo pot; the rule on its own, so the floors'
// contact code and the tests share one copy.
#include "stacking/StackingEnums.h"

struct LandingPoints {
  int score = 0;       // added to the score straight away
  int comboScore = 0;  // added to the combo pot (kept only during combo time)
};

// Roof scores of the tower being stacked.
struct RoofScores {
  int normal = 0;  // the plain roof
  int best = 0;    // the best roof
};

// Points of a floor of `kind` landing with `grade` (0 edge .. 3 perfect) as floor number
// `floorNumber` of the stack (counting the ground floor as 1), with the crane's combo after the
// landing. A roof scores its base times `overlap` (its share of the floor below), truncated.
LandingPoints PointsOfLanding(FloorType kind, int grade, int floorNumber, int combo, float overlap,
                              RoofScores roof);
