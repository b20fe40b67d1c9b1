#include "stacking/LandingScore.h"

LandingPoints PointsOfLanding(FloorType kind, int grade, int floorNumber, int combo, float overlap,
                              RoofScores roof) {
  // Every ten floors raise the worth of a landing by one step.
  const int step = floorNumber / 10 + 1;
  switch (kind) {
    case FloorType::End:
    case FloorType::Normal:
    case FloorType::Gallery:
      return {grade + step, combo * step * 2};
    case FloorType::Top01:
      return {static_cast<int>(roof.normal * overlap), 0};
    case FloorType::Top02:
      return {static_cast<int>(roof.best * overlap), 0};
  }
  return {};
}
