/*
 * Checks that ignored layer pairs stop colliding, by watching whether a falling or resting box
 * stays on a static ground box. Both are at least one unit thick, so a resting box has its centre
 * at y = 1 and one that passes through sinks below that. The pairs are set before the fall, during
 * contact, or met by changing the box's own layer.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace ostrel::test {
namespace {
class LayerTest : public PhysicsFixture {};
}  // namespace

TEST_F(LayerTest, IgnoredLayerPairsPassThroughEachOtherWhicheverWayRound) {
  struct Case {
    int ignoreA, ignoreB;  // -1: nothing ignored
    int boxLayer, groundLayer;
    bool lands;
  } cases[] = {
      {-1, -1, 8, 9, true}, {8, 9, 8, 9, false}, {9, 8, 8, 9, false},
      {8, 9, 9, 8, false},  {8, 8, 8, 9, true},  {8, 9, 8, 8, true},
  };
  for (const Case& c : cases) {
    World::Reset();
    // Resetting the world is paired with resetting the settings, so that a pair ignored in one
    // case does not carry over to the next.
    Physics::ResetSettings();
    if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    MakeBox("Ground", {0, 0, 0}, {10, 1, 10}, c.groundLayer);
    SceneObject& box = MakeBox("Box", {0, 2, 0}, glm::vec3(1), c.boxLayer);
    MakeBody(box);
    StepSeconds(1);
    // Half the ground plus half the box is 0.5 + 0.5 = 1; the limit of 0.9 leaves room for slight
    // sinking.
    bool landed = box.transform().position().y > 0.9f;
    EXPECT_EQ(landed, c.lands) << c.ignoreA << "/" << c.ignoreB << " box " << c.boxLayer << " ground "
                               << c.groundLayer;
  }
}

TEST_F(LayerTest, MatrixIsSymmetricAndAppliesToPairsAlreadyTouching) {
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10}, 3);
  SceneObject& box = MakeBox("Box", {0, 1, 0}, glm::vec3(1), 4);
  MakeBody(box);
  StepSeconds(0.5f);
  EXPECT_NEAR(box.transform().position().y, 1, 0.05f);

  // Set as (4, 3) and read back as (3, 4), while the box already rests on the ground.
  Physics::IgnoreLayerCollision(4, 3);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
  StepSeconds(0.5f);
  EXPECT_LT(box.transform().position().y, 0);
}

TEST_F(LayerTest, ChangedObjectLayerTakesEffect) {
  Physics::IgnoreLayerCollision(5, 6);
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10}, 5);
  SceneObject& box = MakeBox("Box", {0, 1, 0}, glm::vec3(1), 0);
  MakeBody(box);
  StepSeconds(0.5f);
  EXPECT_NEAR(box.transform().position().y, 1, 0.05f);
  box.SetLayer(6);
  StepSeconds(0.5f);
  EXPECT_LT(box.transform().position().y, 0);
}

}  // namespace ostrel::test
