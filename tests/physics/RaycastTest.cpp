/*
 * Checks Physics::Raycast against boxes in a row, and against moved, scaled and round shapes.
 * Expected distances follow from the geometry: unit boxes centred at z = 5, 10 and 15 have their
 * front faces at 4.5, 9.5 and 14.5. HitName reduces a cast to the name of the object hit; tests
 * that need the point, normal or collider read the RaycastHit themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace ostrel::test {
namespace {
class RaycastTest : public PhysicsFixture {
 protected:
  // Three unit boxes along +z at 5, 10 and 15; the first on layer 9.
  void SetUp() override {
    PhysicsFixture::SetUp();
    MakeBox("Near", {0, 0, 5}, glm::vec3(1), 9);
    MakeBox("Middle", {0, 0, 10});
    MakeBox("Far", {0, 0, 15});
  }
  // A miss gives an empty name, and by default neither distance nor layer limits the cast.
  static std::string HitName(const Ray& ray, float distance = std::numeric_limits<float>::infinity(),
                             uint32_t mask = kAllLayers) {
    RaycastHit hit;
    return Physics::Raycast(ray, hit, distance, mask) ? hit.gameObject()->name() : "";
  }
};
}  // namespace

TEST_F(RaycastTest, ReportsTheNearestHit) {
  RaycastHit hit;
  // The ray runs 0.2 above the axis, so the reported point must lie on the ray and not at the
  // centre of the face.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0.2f, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // From the far side the far box comes first.
  EXPECT_EQ(HitName(Ray({0, 0, 30}, {0, 0, -1})), "Far");
}

TEST_F(RaycastTest, LayerMaskAndDistanceLimitWhatIsHit) {
  Ray ray({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(HitName(ray, 100, 1u << 9), "Near");
  EXPECT_EQ(HitName(ray, 100, ~(1u << 9)), "Middle");
  // 4.4 ends just short of the near box's face at 4.5. In the next line the mask skips that box
  // and 9.4 ends just short of the middle one at 9.5.
  EXPECT_EQ(HitName(ray, 4.4f), "");
  EXPECT_EQ(HitName(ray, 9.4f, ~(1u << 9)), "");
  // Long casts keep their precision.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit, 2000, 1u << 0));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
}

// Apart from its one bad value, each query points at the row of boxes or starts on its axis, so
// the miss comes from that value.
TEST_F(RaycastTest, BadQueriesHitNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Ray ray;
    float distance;
    uint32_t mask;
  } cases[] = {
      {"zero distance", Ray({0, 0, 0}, {0, 0, 1}), 0, kAllLayers},
      {"negative distance", Ray({0, 0, 0}, {0, 0, 1}), -10, kAllLayers},
      {"NaN distance", Ray({0, 0, 0}, {0, 0, 1}), nan, kAllLayers},
      {"empty mask", Ray({0, 0, 0}, {0, 0, 1}), 100, 0},
      {"zero direction", Ray({0, 0, 0}, {0, 0, 0}), 100, kAllLayers},
      {"NaN direction", Ray({0, 0, 0}, {nan, 0, 1}), 100, kAllLayers},
      {"NaN origin", Ray({nan, 0, 0}, {0, 0, 1}), 100, kAllLayers},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.ray, hit, c.distance, c.mask)) << c.name;
    // A failed cast must also leave no collider in the result.
    EXPECT_EQ(hit.collider, nullptr) << c.name;
  }
}

TEST_F(RaycastTest, FindsObjectsWhereTheyAreNowAndTheColliderThatWasHit) {
  SceneObject& middle = FindObject("Middle");
  // The cast has to use the transform's present position, not the one from the last step.
  middle.transform().SetPosition({3, 0, 10});  // no physics step in between
  EXPECT_EQ(HitName(Ray({3, 0, 0}, {0, 0, 1})), "Middle");

  SceneObject& pair = MakeBox("Pair", {-5, 0, 0});
  // A second collider on the same object, three units above the first; the hit must name the one
  // the ray met, not just the object.
  auto& upper = pair.AddComponent<BoxCollider>();
  upper.center = {0, 3, 0};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-5, 3, -5}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider, &upper);
  ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, -5}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider, pair.GetComponent<BoxCollider>());
}

TEST_F(RaycastTest, ScaledObjectsAndOtherShapes) {
  SceneObject& wide = MakeBox("Wide", {0, 10, 0});
  // The unit box becomes 4 wide and reaches x = 2, so the ray at x = 1.8 hits it; unscaled it
  // would end at 0.5.
  wide.transform().SetLocalScale({4, 1, 1});
  SceneObject& ball = SceneObject::Create("Ball");
  ball.transform().SetPosition({0, 20, 0});
  // With radius 2 the surface facing the ray is at z = -2, which is 8 from the start at z = -10.
  ball.AddComponent<SphereCollider>().radius = 2;
  SceneObject& pill = SceneObject::Create("Pill");
  pill.transform().SetPosition({0, 30, 0});
  auto& capsule = pill.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  // The height includes the round caps: the top is at 30 + 4 / 2 = 32, and the radius adds nothing
  // to it.
  capsule.height = 4;
  EXPECT_EQ(HitName(Ray({1.8f, 10, -5}, {0, 0, 1})), "Wide");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 20, -10}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.gameObject()->name(), "Pill");
  EXPECT_NEAR(hit.point.y, 32, 1e-3);
}

}  // namespace ostrel::test
