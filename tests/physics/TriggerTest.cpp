/*
 * Checks that trigger volumes report bodies entering them without holding them up. A Recorder on
 * the volume, and in the first test also on the box, collects the reports while the world steps;
 * the counts show that staying inside adds none.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace ostrel::test {
namespace {
class TriggerTest : public PhysicsFixture {
 protected:
  // A static trigger volume with a recorder.
  Recorder& MakeVolume(glm::vec3 position, glm::vec3 size) {
    SceneObject& v = MakeBox("Volume", position, size);
    v.GetComponent<BoxCollider>()->isTrigger = true;
    return v.AddComponent<Recorder>();
  }
};
}  // namespace

TEST_F(TriggerTest, FallingBodyIsReportedOnceOnBothSidesAndPassesThrough) {
  // The volume spans y = 2 to 4, between the box's start at 6 and its resting place at 1, so the
  // box has to cross it completely.
  Recorder& volume = MakeVolume({0, 3, 0}, {3, 2, 3});
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject& box = MakeBox("Box", {0, 6, 0});
  MakeBody(box);
  Recorder& boxRec = box.AddComponent<Recorder>();
  StepSeconds(2);
  ASSERT_EQ(volume.triggers.size(), 1u);
  EXPECT_EQ(&volume.triggers[0]->gameObject(), &box);
  ASSERT_EQ(boxRec.triggers.size(), 1u);
  EXPECT_EQ(boxRec.triggers[0]->gameObject().name(), "Volume");
  // It fell through the volume onto the ground, whose touch is its only contact.
  EXPECT_NEAR(box.transform().position().y, 1, 0.05f);
  ASSERT_EQ(boxRec.contacts.size(), 1u);
  EXPECT_EQ(boxRec.contacts[0].gameObject().name(), "Ground");
  EXPECT_TRUE(volume.contacts.empty());
}

TEST_F(TriggerTest, MovedBodiesEnterWhenOneSideHasARigidbody) {
  struct Case {
    const char* name;
    bool rigidbody;
    size_t expected;  // after entering, leaving and entering again
  } cases[] = {{"kinematic body", true, 2}, {"plain collider", false, 0}};
  for (const Case& c : cases) {
    World::Reset();
    Recorder& volume = MakeVolume({0, 0, 0}, {2, 2, 2});
    SceneObject& mover = MakeBox("Mover", {-5, 0, 0});
    // Kinematic, so the mover goes only where the loop puts it; without a body on either side no
    // report is expected.
    if (c.rigidbody) MakeBody(mover, 1, true);
    // From -5 outside, 0 enters, 0.2 stays inside and adds nothing, 5 leaves and 0 enters again:
    // two reports.
    for (float x : {0.0f, 0.2f, 5.0f, 0.0f}) {
      mover.transform().SetPosition({x, 0, 0});
      // Stepping after each move lets physics see every position in turn, including the one
      // outside.
      Step(2);
    }
    EXPECT_EQ(volume.triggers.size(), c.expected) << c.name;
  }
}

TEST_F(TriggerTest, ColliderTurnedTriggerLetsRestingBodiesThrough) {
  SceneObject& ledge = MakeBox("Ledge", {0, 0, 0}, {4, 1, 4});
  SceneObject& box = MakeBox("Box", {0, 1.5f, 0});
  Rigidbody& rb = MakeBody(box);
  // The drop is only from 1.5 to 1; the rest of the time lets the body come to rest and fall
  // asleep.
  StepSeconds(3.5f);
  EXPECT_NEAR(box.transform().position().y, 1, 0.05f);
  ASSERT_TRUE(rb.IsSleeping());  // and must still notice that its support went
  // Nothing touches the box itself here, so the change to the ledge alone must wake it.
  ledge.GetComponent<BoxCollider>()->isTrigger = true;
  StepSeconds(0.5f);
  EXPECT_LT(box.transform().position().y, 0);
}

}  // namespace ostrel::test
