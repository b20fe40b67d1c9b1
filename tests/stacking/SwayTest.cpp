// The sway of the stacked tower: only the top floors keep swaying, perfect landings calm it.
#include <gtest/gtest.h>

#include <cmath>

#include "StackingWorld.h"

using namespace ostrel;

namespace stacking_test {
namespace {

class SwayTest : public StackingWorld {
 protected:
  // Tilt of floor i against floor i - 1, degrees in (-180, 180].
  float RelativeTilt(int i) const {
    glm::quat rel = glm::inverse(stack->floorList[i - 1]._obj->transform().rotation()) *
                    stack->floorList[i]._obj->transform().rotation();
    float z = QuatToEuler(rel).z;
    return z > 180 ? z - 360 : z;
  }
  void BuildTower(const std::vector<float>& offsets) {
    for (float offset : offsets) {
      ASSERT_TRUE(WaitForHangingFloor());
      DropAndSettle(offset);
    }
  }
};

TEST_F(SwayTest, OnlyTheTopFloorsWithinTheLimitKeepSwaying) {
  stack->setLimitValue01 = 5;
  StartGame(20);
  BuildTower({0, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f});
  ASSERT_EQ(stack->floorList.size(), 8u);
  Step(60 * 15);  // long enough for the lower floors' amplitude to die away at 1 % a frame
  float minTilt[8], maxTilt[8];
  for (int i = 1; i < 8; ++i) minTilt[i] = maxTilt[i] = RelativeTilt(i);
  for (int f = 0; f < 200; ++f) {  // more than one sway period (pi s at speed 2)
    Step();
    for (int i = 1; i < 8; ++i) {
      minTilt[i] = std::min(minTilt[i], RelativeTilt(i));
      maxTilt[i] = std::max(maxTilt[i], RelativeTilt(i));
    }
  }
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(stack->_floorRotateValue[i], 0, 0.011f) << "floor " << i;
    EXPECT_LT(maxTilt[i] - minTilt[i], 0.05f) << "floor " << i << " still sways";
  }
  for (int i = 3; i <= 7; ++i) {
    ASSERT_GT(stack->xfloorDis[i], 0) << "floor " << i << " landed centred";
    float target =
        static_cast<float>(i) / 8 * stack->xfloorDis[i] * stack->s2RotateValue[i] * stack->rotateValue;
    EXPECT_NEAR(stack->_floorRotateValue[i], target, 0.011f) << "floor " << i;
    EXPECT_GT(maxTilt[i] - minTilt[i], 1.5f * target) << "floor " << i << " does not sway";
  }
  // The ground floor never moves.
  EXPECT_NEAR(QuatToEuler(stack->floorList[0]._obj->transform().rotation()).z, 0, 1e-3f);
}

TEST_F(SwayTest, CentredFloorsStillSwayWithTheDefaultWeight) {
  StartGame(20);
  BuildTower({0, 0.2f, 0.2f});
  float target = 2.0f / 3 * stack->comboDefault * stack->s2RotateValue[2] * stack->rotateValue;
  EXPECT_FLOAT_EQ(stack->_floorRotateValue.size(), 3);
  // Floor 2 landed 0.2 off: its own weight; with weight 0 it would use comboDefault.
  EXPECT_GT(stack->xfloorDis[2], 0);
  stack->xfloorDis[2] = 0;
  Step(60 * 10);
  EXPECT_NEAR(stack->_floorRotateValue[2], target, 0.011f);
}

TEST_F(SwayTest, ThreePerfectLandingsInARowCalmTheLowerFloors) {
  StartGame(20);
  BuildTower({0, 0.2f, -0.2f, 0.2f});
  std::vector<float> before = stack->s2RotateValue;
  for (float b : before) EXPECT_FLOAT_EQ(b, 1);
  BuildTower({0, 0, 0});
  ASSERT_EQ(stack->s2RotateValue.size(), 7u);
  // Each perfect landing scales floor i's factor by i / (2 x floors): 1 -> 0.3 -> 0.075 -> 0.016.
  for (int i = 0; i < 4; ++i) EXPECT_LT(stack->s2RotateValue[i], 0.02f) << "floor " << i;
  EXPECT_EQ(stack->s2RotateValue[0], 0);
  // The lower floors' sway targets shrink with their factors.
  Step(60 * 12);
  for (int i = 1; i < 4; ++i) EXPECT_LT(stack->_floorRotateValue[i], 0.02f) << "floor " << i;
}

}  // namespace
}  // namespace stacking_test
