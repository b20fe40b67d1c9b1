// The `drop OFFSET` script action on a swinging crane: it lands where it was asked to.
#include <gtest/gtest.h>

#include <cmath>

#include "StackingWorld.h"
#include "app/DropAction.h"
#include "app/ScriptRunner.h"
#include "platform/App.h"
#include "stacking/DropPredictor.h"

namespace ostrel::test {
namespace {

class DropActionTest : public StackingWorld {
 protected:
  void SetUp() override {
    tune = [](FloorManager& s) { s.rotateValue = 9; };
    StackingWorld::SetUp();
    InstallDropAction();
    // A real swing with a vertical bob, faster from the third floor on.
    stack->_setPlayerInfoList = {{0, 18, 0.3f, 1.4f}, {3, 24, 0.6f, 2.2f}};
  }
  // Runs script text to its end; false with the failure when it fails.
  ::testing::AssertionResult RunScript(const std::string& text) {
    ScriptRunner runner(ParseScript(text).actions);
    for (int i = 0; i < 60 * 60 && !runner.finished(); ++i) {
      runner.BeforeFrame(1.0f / 60);
      if (runner.failed()) return ::testing::AssertionFailure() << runner.failure();
      Step();
    }
    if (!runner.finished()) return ::testing::AssertionFailure() << "script did not finish";
    return ::testing::AssertionSuccess();
  }
  // The landing offset of floor i against floor i - 1, as a fraction of the width.
  float LandedOffset(size_t i) const { return stack->xFloorPos[i] / kWidth; }
};

TEST_F(DropActionTest, LandsWithinAHundredthOfTheAskedOffset) {
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_TRUE(RunScript("drop 0\n"));
  const float asked[] = {0.2f, -0.24f, 0.3f, -0.18f, 0.21f, -0.3f, 0.45f, -0.15f};
  for (float offset : asked) {
    ASSERT_TRUE(WaitForHangingFloor());
    size_t before = stack->floorList.size();
    ASSERT_TRUE(RunScript("drop " + std::to_string(offset) + "\n"));
    for (int i = 0; i < 120 && stack->floorList.size() == before; ++i) Step();
    ASSERT_EQ(stack->floorList.size(), before + 1) << offset;
    EXPECT_NEAR(LandedOffset(before), offset, 0.01f)
        << "asked " << offset << " with the swing at " << crane->_V;
  }
}

TEST_F(DropActionTest, CentredDropIsPerfectAndWideDropIsAMiss) {
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_TRUE(RunScript("drop 0\n"));
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_TRUE(RunScript("drop 0\n"));
  for (int i = 0; i < 120 && stack->floorList.size() < 2; ++i) Step();
  EXPECT_EQ(crane->Score(), 4);
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_TRUE(RunScript("drop 0.6\n"));
  for (int i = 0; i < 180 && state() == GameState::Playing; ++i) Step();
  EXPECT_EQ(state(), GameState::GameOver);
}

TEST_F(DropActionTest, WaitsForTheNextFloorWhenNoneHangsYet) {
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  // Both at once: the second waits for the floor that comes after the first one's landing.
  ASSERT_TRUE(RunScript("drop 0\ndrop 0.2\n"));
  for (int i = 0; i < 240 && stack->floorList.size() < 2; ++i) Step();
  ASSERT_EQ(stack->floorList.size(), 2u);
  EXPECT_NEAR(LandedOffset(1), 0.2f, 0.01f);
}

TEST_F(DropActionTest, RefusesWithoutAHangingFloorOrANumber) {
  auto result = RunScript("drop 0.1\n");
  EXPECT_FALSE(result);
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  EXPECT_FALSE(RunScript("drop left\n"));
  EXPECT_FALSE(RunScript("drop 3\n"));  // far beyond the swing
}

TEST(AimOffset, SpreadsWithLowerSkill) {
  Random::Seed(3);
  auto meanAbs = [](float skill) {
    double sum = 0;
    for (int i = 0; i < 2000; ++i) sum += std::fabs(DropPredictor::AimOffset(skill));
    return sum / 2000;
  };
  EXPECT_LT(meanAbs(1), 0.05);
  EXPECT_GT(meanAbs(0), 0.3);
  EXPECT_LT(meanAbs(0.8f), meanAbs(0.3f));
}

}  // namespace
}  // namespace ostrel::test
