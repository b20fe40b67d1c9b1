/*
 * Checks rotation order, poses under a parent and the change counter of Transform against values
 * worked out by hand. Angles are in degrees, with x right, y up and z forward. The first two tests
 * pin the Euler order and range on which the later expected poses rest. The others build objects,
 * move or reparent them and read back the derived world values. The last one interleaves moves and
 * reads, so that a stale pose or version shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class TransformTest : public WorldFixture {};

// Compares axis by axis, so a failure names the component that is off. The default tolerance suits
// positions and unit vectors; angles in degrees need a wider one.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(TransformTest, EulerAppliesZThenXThenY) {
  SceneObject& o = SceneObject::Create("o");
  // z 90 turns right into up; then x 90 turns up into forward; then y 90 turns forward into right.
  o.transform().SetEulerAngles({90, 90, 90});
  ExpectNear(o.transform().rotation() * glm::vec3(1, 0, 0), {1, 0, 0});
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  // A positive x angle tips the nose down: 90 takes +z to -y, the same turn that takes up into
  // forward in the combined case.
  o.transform().SetEulerAngles({90, 0, 0});
  ExpectNear(o.transform().forward(), {0, -1, 0});
}

TEST_F(TransformTest, EulerGetterReadsBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  } cases[] = {
      {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 370}, {0, 0, 10}},
      {{30, 45, 60}, {30, 45, 60}}, {{0, 360, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    glm::vec3 e = QuatToEuler(EulerToQuat(c.in));
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectNear(e, c.out, 1e-2f);
    // The tolerance above would accept -0.005 for 0, so the half-open range is checked on its own.
    // That matters for inputs like 360, where rounding can land just below zero.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST_F(TransformTest, ParentingKeepsOrResetsTheWorldPose) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(glm::vec3(2));

  SceneObject& kept = SceneObject::Create("kept");
  kept.transform().SetPosition({10, 0, 5});
  // True keeps the world pose and solves for the local one. The offset (0, 0, 5) turned back by 90
  // about y is (-5, 0, 0), and halved by the parent's scale it is (-2.5, 0, 0).
  kept.transform().SetParent(&parent.transform(), true);
  ExpectNear(kept.transform().position(), {10, 0, 5});
  ExpectNear(kept.transform().localPosition(), {-2.5f, 0, 0});
  ExpectNear(kept.transform().lossyScale(), glm::vec3(1));

  SceneObject& local = SceneObject::Create("local");
  local.transform().SetPosition({0, 0, 1});
  local.transform().SetParent(&parent.transform(), false);
  ExpectNear(local.transform().localPosition(), {0, 0, 1});
  ExpectNear(local.transform().position(), {12, 0, 0});  // scaled 2, turned to +x

  kept.transform().SetParent(nullptr, true);
  ExpectNear(kept.transform().position(), {10, 0, 5});
  EXPECT_EQ(SceneObject::Find("parent/local"), &local);
  EXPECT_EQ(SceneObject::Find("kept"), &kept);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
  SceneObject& cam = SceneObject::Create("cam");
  cam.transform().SetPosition({0, 10, -10});
  cam.transform().LookAt({0, 0, 0});
  ExpectNear(cam.transform().forward(), glm::normalize(glm::vec3(0, -1, 1)));
  ExpectNear(cam.transform().right(), {1, 0, 0});
  EXPECT_NEAR(cam.transform().eulerAngles().x, 45, 1e-3);

  SceneObject& o = SceneObject::Create("o");
  o.transform().SetPosition({1, 0, 0});
  // The object circles the pivot and turns with it: +x goes to -z, and its own y angle becomes 90
  // as well.
  o.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(o.transform().position(), {0, 0, -1});
  EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3);
}

// Caches compare versions, so a version read after any change above must differ from the one
// read before it, however reads of versions and poses and changes at each level interleave.
TEST_F(TransformTest, VersionChangesAfterEveryChangeAboveSinceTheLastRead) {
  struct Step {
    int move;       // level moved (0 root, 1 middle, 2 leaf), or -1 for none
    bool readPose;  // read the leaf's world pose before its version
    bool changed;   // the leaf's version differs from the one read last
  };
  // The second row moves root, middle and root with no pose read between, where a dirty flag
  // cleared only by pose reads would miss the later changes. Steps with -1 demand an unchanged
  // version, so reading a pose must not count as a change.
  const std::vector<std::vector<Step>> cases = {
      {{0, false, true}, {0, false, true}, {-1, false, false}},
      {{0, false, true}, {1, false, true}, {0, false, true}},
      {{2, false, true}, {0, false, true}, {2, true, true}, {-1, true, false}},
      {{1, true, true}, {0, false, true}, {0, true, true}},
      {{-1, true, false}, {1, false, true}, {-1, false, false}, {0, false, true}},
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(n);
    SceneObject& root = SceneObject::Create("root");
    SceneObject& mid = SceneObject::Create("mid", &root.transform());
    SceneObject& leaf = SceneObject::Create("leaf", &mid.transform());
    Transform* levels[] = {&root.transform(), &mid.transform(), &leaf.transform()};
    uint64_t last = leaf.transform().version();
    float x = 0;
    for (const Step& s : cases[n]) {
      // Growing whole numbers make each move a real change and keep the float sums exact. In the
      // second row the root gets 1, the middle 2 and the root 3, which leaves the leaf at 5.
      if (s.move >= 0) levels[s.move]->SetLocalPosition({++x, 0, 0});
      float sum = levels[0]->localPosition().x + levels[1]->localPosition().x + levels[2]->localPosition().x;
      if (s.readPose) {
        EXPECT_EQ(leaf.transform().position().x, sum);
      }
      uint64_t v = leaf.transform().version();
      EXPECT_EQ(v != last, s.changed);
      last = v;
    }
    // Rows that never read the pose along the way still have it checked here, after all their
    // version reads.
    EXPECT_EQ(leaf.transform().position().x,
              levels[0]->localPosition().x + levels[1]->localPosition().x + levels[2]->localPosition().x);
    Destroy(&root);
  }
}

}  // namespace ostrel::test
