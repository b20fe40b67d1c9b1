// The sway of the stacked tower: only the top floors keep swaying, perfect landings calm it.
#include <gtest/gtest.h>

#include <cmath>

#include "StackingWorld.h"
#include "stacking/SwayForecast.h"

namespace ostrel::test {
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

TEST_F(SwayTest, ForecastGivesThePosesTheComingFramesShow) {
  StartGame(20);
  BuildTower({0, 0.2f, -0.25f, 0.15f, -0.2f, 0.3f});
  ASSERT_EQ(stack->floorList.size(), 6u);
  SwayForecast forecast;
  forecast.Reset(*stack, 1.0f / 60);
  // Asked out of order, across the swing clock's wrap (pi s at speed 2) and past the frame where
  // the amplitudes stop changing, and again for a frame already asked for.
  const int asked[] = {400, 3, 0, 190, 1, 188, 900, 60, 190};
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Pose> forecasts;
  for (int frames : asked) {
    Pose p;
    forecast.TopPose(frames, p.position, p.rotation);
    forecasts.push_back(p);
  }
  const Transform& top = stack->floorList.back()._obj->transform();
  std::vector<Pose> shown(901);
  for (int f = 0; f <= 900; ++f) {
    shown[f] = {top.position(), top.rotation()};
    Step();
  }
  for (size_t i = 0; i < std::size(asked); ++i) {
    const Pose& want = shown[asked[i]];
    const Pose& got = forecasts[i];
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(got.position[axis], want.position[axis], 1e-4f) << asked[i] << " frames, axis " << axis;
    EXPECT_GT(std::fabs(glm::dot(got.rotation, want.rotation)), 1 - 1e-6f) << asked[i] << " frames";
  }
  // The forecast is of a swaying tower, not of a standing one.
  EXPECT_GT(std::fabs(shown[0].position.x - shown[94].position.x), 0.01f);
}

}  // namespace
}  // namespace ostrel::test
