/*
 * Exercises rigid bodies in small scenes whose resting heights can be worked out from the box
 * sizes. Each test builds boxes through the fixture, advances the world by frames, then reads back
 * transforms, velocities, body counts or the contacts that a Recorder collected. A box given no
 * Rigidbody still takes part as a static body. Tests that run several cases reset the world before
 * each one, because boxes left from the last case would be in the way.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/App.h"

namespace ostrel::test {
namespace {

class BodyTest : public PhysicsFixture {};

// The result of one DropFloor run, copied out so that the positions can still be compared after
// the world is reset.
struct Landing {
  glm::vec3 position;
  glm::quat rotation;
  int groundContacts, floorContacts;
  Contact groundSaw, floorSaw;
};

// A floor-sized box dropped with gravity beside the middle of a kinematic box, pushed along z.
Landing DropFloor(uint32_t constraints) {
  // The ground's top is at y = 0.5 and its edge at x = 2. The floor spans x = 0.5 to 4.5, so it
  // overlaps by 1.5 but its centre, at 2.5, hangs beyond the edge: only locked rotation keeps it
  // from tipping.
  SceneObject& ground = PhysicsFixture::MakeBox("Ground", {0, 0, 0}, {4, 1, 4});
  PhysicsFixture::MakeBody(ground, 1, true);
  auto& groundRec = ground.AddComponent<Recorder>();
  SceneObject& floor = PhysicsFixture::MakeBox("Floor", {2.5f, 4, 0}, {4, 1.2f, 4});
  Rigidbody& rb = PhysicsFixture::MakeBody(floor, 2);
  rb.constraints = constraints;
  auto& floorRec = floor.AddComponent<Recorder>();
  rb.SetVelocity({0, 0, 3});
  rb.AddForce({0, 0, 50});
  // Three seconds of frames, enough for the floor to fall from 4 and come to rest.
  for (int i = 0; i < 180; ++i) World::Get().Frame(1.0f / 60);
  Landing l{floor.transform().position(),
            floor.transform().rotation(),
            static_cast<int>(groundRec.contacts.size()),
            static_cast<int>(floorRec.contacts.size()),
            {},
            {}};
  // Only the first contact is kept, and without one the field stays a default Contact, so a test
  // has to check the counts before it uses these.
  if (l.groundContacts) l.groundSaw = groundRec.contacts[0];
  if (l.floorContacts) l.floorSaw = floorRec.contacts[0];
  return l;
}

}  // namespace

TEST_F(BodyTest, DroppedFloorTouchesOnceOnEachSideAndHoldsItsLocks) {
  Landing l = DropFloor(Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation);
  EXPECT_EQ(l.groundContacts, 1);
  EXPECT_EQ(l.floorContacts, 1);
  // Stops here when a contact is missing, since the lines below read into the recorded ones.
  ASSERT_TRUE(l.groundContacts && l.floorContacts);
  EXPECT_EQ(l.groundSaw.gameObject().name(), "Floor");
  EXPECT_EQ(l.floorSaw.gameObject().name(), "Ground");
  EXPECT_NE(l.groundSaw.rigidbody, nullptr);
  // Each side's normal points from the other body toward itself.
  EXPECT_NEAR(l.floorSaw.normal.y, 1, 1e-3);
  EXPECT_NEAR(l.groundSaw.normal.y, -1, 1e-3);
  EXPECT_NEAR(l.floorSaw.point.y, 0.5f, 0.05f);
  // Exact, not approximate: the push along z must have no effect at all on a locked axis.
  EXPECT_EQ(l.position.z, 0.0f);
  EXPECT_NEAR(l.position.x, 2.5f, 1e-4);
  EXPECT_NEAR(l.position.y, 0.5f + 0.6f, 0.05f);
  // The sign of w is dropped because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(l.rotation.w), 1, 1e-6);
}

TEST_F(BodyTest, WithoutLocksTheSameDropTipsAndDrifts) {
  Landing l = DropFloor(Rigidbody::None);
  EXPECT_GT(l.position.z, 1.0f);
  // w is the cosine of half the angle, so below 0.999 means a turn of more than about 5 degrees.
  EXPECT_LT(std::abs(l.rotation.w), 0.999f);
}

TEST_F(BodyTest, TheSameDropLandsInTheSamePlaceEveryRun) {
  Random::Seed(7);
  Landing first = DropFloor(Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation);
  // Removes the first ground and floor; the second drop would otherwise start among them.
  World::Reset();
  Random::Seed(7);
  Landing second = DropFloor(Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation);
  // Compared bit for bit, since the simulation has to repeat exactly and not just closely.
  EXPECT_EQ(first.position.x, second.position.x);
  EXPECT_EQ(first.position.y, second.position.y);
  EXPECT_EQ(first.position.z, second.position.z);
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRule) {
  // With a 0.02 s step the changes are 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10
  // for VelocityChange. Only Force and Impulse divide by the mass, and only Force and Acceleration
  // scale with the step.
  struct Case {
    ForceMode mode;
    float expected;  // velocity change from F = 10 on mass 2
  } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    World::Reset();
    SceneObject& box = MakeBox("Box", {0, 0, 0});
    Rigidbody& rb = MakeBody(box, 2);
    rb.useGravity = false;
    rb.AddForce({10, 0, 0}, c.mode);
    // Read before any step: AddForce changes the velocity at once instead of saving the force for
    // the next step.
    EXPECT_FLOAT_EQ(rb.velocity().x, c.expected) << static_cast<int>(c.mode);
    Step(1, 0.02f);  // exactly one physics step
    EXPECT_NEAR(box.transform().position().x, c.expected * 0.02f, 1e-6) << static_cast<int>(c.mode);
  }
}

TEST_F(BodyTest, VelocityHonoursTheLocks) {
  SceneObject& box = MakeBox("Box", {0, 0, 0});
  Rigidbody& rb = MakeBody(box);
  rb.constraints = Rigidbody::FreezePositionX | Rigidbody::FreezePositionZ;
  rb.SetVelocity({5, 1, 5});
  // The locked x and z parts are dropped on the way in, for SetVelocity as well as for AddForce
  // below, so they never show up in velocity().
  EXPECT_EQ(rb.velocity(), glm::vec3(0, 1, 0));
  rb.AddForce({3, 0, 3}, ForceMode::VelocityChange);
  EXPECT_EQ(rb.velocity(), glm::vec3(0, 1, 0));
}

TEST_F(BodyTest, KinematicAndZeroMassBodiesStayPut) {
  struct Case {
    const char* name;
    float mass;
    bool kinematic;
  } cases[] = {{"zero mass", 0, false}, {"negative mass", -1, false}, {"kinematic", 1, true}};
  for (const Case& c : cases) {
    World::Reset();
    SceneObject& box = MakeBox("Still", {0, 3, 0}, {4, 1, 4});
    Rigidbody& rb = MakeBody(box, c.mass, c.kinematic);
    auto& still = box.AddComponent<Recorder>();
    SceneObject& falling = MakeBox("Falling", {0, 6, 0});
    MakeBody(falling);
    Log::SetMuted(true);
    rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    StepSeconds(1.5f);
    Log::SetMuted(false);
    EXPECT_EQ(box.transform().position(), glm::vec3(0, 3, 0)) << c.name;
    EXPECT_EQ(rb.velocity(), glm::vec3(0)) << c.name;
    // It still stops a dynamic body and reports the touch.
    EXPECT_NEAR(falling.transform().position().y, 4, 0.05f) << c.name;
    EXPECT_EQ(still.contacts.size(), 1u) << c.name;
  }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushes) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& pusher = MakeBox("Pusher", {-3, 0.5f, 0});
  MakeBody(pusher, 1, true);
  SceneObject& crate = MakeBox("Crate", {0, 0.5f, 0});
  MakeBody(crate);
  // Sixty moves of 0.05 bring the pusher from -3 to 0. Its front face ends at 0.5, so the crate's
  // centre has to be near 1 or further.
  for (int i = 0; i < 60; ++i) {
    pusher.transform().Translate({0.05f, 0, 0});
    Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4);
  EXPECT_GT(crate.transform().position().x, 0.9f);
}

TEST_F(BodyTest, KinematicTurnedDynamicStartsWithoutItsFollowVelocity) {
  SceneObject& hanging = MakeBox("Hanging", {0, 10, 0});
  Rigidbody& rb = MakeBody(hanging, 1, true);
  // Moving a kinematic body by its transform carries it along x, and none of that motion may
  // remain once it becomes dynamic.
  for (int i = 0; i < 10; ++i) {
    hanging.transform().Translate({0.5f, 0, 0});
    Step();
  }
  // Has to come before AddForce, because a kinematic body ignores forces.
  rb.isKinematic = false;
  rb.AddForce({0, -1, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(rb.velocity(), glm::vec3(0, -1, 0));
}

TEST_F(BodyTest, GameMovesDynamicBodiesButTheirParentsDoNot) {
  SceneObject& parent = SceneObject::Create("Stack");
  SceneObject& box = MakeBox("Box", {0, 0, 0}, glm::vec3(1), 0, &parent.transform());
  Rigidbody& rb = MakeBody(box);
  rb.useGravity = false;
  Step(2);  // joined the world
  // A dynamic body keeps its own world position: when the parent moves by 10, the box stays at x =
  // 0 instead of being carried along. Setting the box's own position, further down, does move it.
  parent.transform().SetPosition({10, 0, 0});
  Step(3);
  EXPECT_NEAR(box.transform().position().x, 0, 1e-4);
  box.transform().SetPosition({0, 5, 0});
  Step(3);
  EXPECT_NEAR(box.transform().position().y, 5, 1e-4);
  // Turning it by hand (a rotation tween on a falling floor) keeps its motion.
  rb.SetVelocity({0, 1, 0});
  box.transform().SetEulerAngles({0, 0, 30});
  Step(3);
  EXPECT_NEAR(box.transform().eulerAngles().z, 30, 1e-3);
  // Gravity is off, so the velocity can be compared exactly after three steps.
  EXPECT_EQ(rb.velocity(), glm::vec3(0, 1, 0));
}

TEST_F(BodyTest, BodyLeavesTheWorldWithItsObjectAndComesBack) {
  SceneObject& ground = MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject& box = MakeBox("Box", {0, 1, 0});
  MakeBody(box);
  StepSeconds(0.5f);
  ASSERT_EQ(Physics::BodyCount(), 2);
  float rest = box.transform().position().y;
  EXPECT_NEAR(rest, 1, 0.05f);

  ground.SetActive(false);
  // Counted without a Step in between: deactivating takes the body out at once.
  EXPECT_EQ(Physics::BodyCount(), 1);
  // The ray runs down at z = 3, clear of the small box at the origin, so the ground, which reaches
  // z = 5, is all it could hit.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 3}, {0, -1, 0})));
  StepSeconds(0.5f);
  // Proves that the box lost its support and did not stay resting on a ground that is gone.
  EXPECT_LT(box.transform().position().y, rest - 0.5f);

  ground.SetActive(true);
  Step();
  EXPECT_EQ(Physics::BodyCount(), 2);
  EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 3}, {0, -1, 0})));

  Destroy(&box);
  Step();
  EXPECT_EQ(Physics::BodyCount(), 1);
}

TEST_F(BodyTest, DestroyingMostBodiesAtOnceLeavesTheRestWorking) {
  // Ten ground tiles under one parent; all but the middle one go in one frame.
  SceneObject& row = SceneObject::Create("Row");
  std::vector<SceneObject*> tiles;
  for (int i = 0; i < 10; ++i)
    tiles.push_back(&MakeBox("Tile" + std::to_string(i), {i * 2.0f, 0, 0}, {2, 1, 2}, 0, &row.transform()));
  Step();
  ASSERT_EQ(Physics::BodyCount(), 10);
  // The tiles are 2 wide and 2 apart, so they form one strip, and the survivor, Tile5, is centred
  // at x = 10.
  for (int i = 0; i < 10; ++i)
    if (i != 5) Destroy(tiles[i]);
  Step();
  EXPECT_EQ(Physics::BodyCount(), 1);
  ASSERT_EQ(row.transform().childCount(), 1);
  EXPECT_EQ(row.transform().GetChild(0)->gameObject().name(), "Tile5");

  // A body made after the holes lands on the tile that stayed, and one that misses falls past.
  SceneObject& onTile = MakeBox("OnTile", {10, 1.5f, 0});
  MakeBody(onTile);
  SceneObject& offTile = MakeBox("OffTile", {2, 1.5f, 0});
  MakeBody(offTile);
  StepSeconds(1);
  EXPECT_NEAR(onTile.transform().position().y, 1, 0.05f);
  EXPECT_LT(offTile.transform().position().y, 0);
  // Tile5 and the two new boxes; the one that fell past still counts.
  EXPECT_EQ(Physics::BodyCount(), 3);
}

TEST_F(BodyTest, RestingBodySleepsAndWakes) {
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject& box = MakeBox("Box", {0, 1, 0});
  Rigidbody& rb = MakeBody(box);
  StepSeconds(3.5f);
  EXPECT_TRUE(rb.IsSleeping());
  // Wakes the body straight away, before any step. Without that, the push would be lost on a
  // sleeping body and the box would not rise.
  rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  StepSeconds(0.1f);
  EXPECT_GT(box.transform().position().y, 1.01f);
}

TEST_F(BodyTest, BodyOfSeveralCollidersTouchesOncePerPair) {
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject& bench = MakeBox("Bench", {0, 3, 0});
  bench.GetComponent<BoxCollider>()->center = {-2, 0, 0};
  // The second collider makes a bench with ends at x = -2 and 2, both above the 10 wide ground.
  // Locked rotation keeps it level, so both ends land, yet contacts are counted per pair of bodies
  // and just one is reported.
  bench.AddComponent<BoxCollider>().center = {2, 0, 0};
  MakeBody(bench).constraints = Rigidbody::FreezeRotation;
  auto& rec = bench.AddComponent<Recorder>();
  StepSeconds(2);
  EXPECT_NEAR(bench.transform().position().y, 1, 0.05f);
  EXPECT_EQ(rec.contacts.size(), 1u);
}

namespace {
// Freezes its body where it first lands, as a stacked floor does.
struct FreezeOnLanding : Component {
  std::vector<std::string> touched;
  void OnContactEnter(const Contact& c) override {
    // Also called when the next floor lands on this one, so the list holds the neighbours in the
    // order they touched; the lines below then set the same values again.
    touched.push_back(c.gameObject().name());
    Rigidbody* rb = GetComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    // Found by name at the moment of landing, so the Stack object has to exist before the first
    // floor comes down; without it the floor gets no parent.
    transform().SetParent(SceneObject::Find("Stack") ? &SceneObject::Find("Stack")->transform() : nullptr,
                          true);
  }
  std::string_view TypeName() const override { return "FreezeOnLanding"; }
};
}  // namespace

TEST_F(BodyTest, FloorsFrozenOnLandingStackUpTouchingOnlyTheirNeighbours) {
  SceneObject& ground = MakeBox("Ground", {0, 0, 0}, {4, 1, 4});
  MakeBody(ground, 1, true);
  SceneObject::Create("Stack");
  std::vector<FreezeOnLanding*> floors;
  for (int i = 0; i < 4; ++i) {
    // Each floor starts 1.2 higher than the last, which is one floor's height, so every drop is
    // the same 1.9 units. The 0.3 shift to the side makes the stack lean while neighbours still
    // overlap.
    SceneObject& f = MakeBox("Floor" + std::to_string(i), {0.3f * i, 3.0f + 1.2f * i, 0}, {4, 1.2f, 4});
    MakeBody(f).constraints = Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation;
    floors.push_back(&f.AddComponent<FreezeOnLanding>());
    StepSeconds(1.5f);
  }
  for (int i = 0; i < 4; ++i) {
    // Its own landing, then the next floor landing on it.
    std::vector<std::string> expected{i == 0 ? "Ground" : "Floor" + std::to_string(i - 1)};
    // Floor1, for example, expects Floor0 and then Floor2, while the topmost floor has only the
    // one below it. An extra entry would mean that a frozen floor reported a touch again or
    // reached past its neighbour.
    if (i < 3) expected.push_back("Floor" + std::to_string(i + 1));
    EXPECT_EQ(floors[i]->touched, expected) << i;
    float y = floors[i]->transform().position().y;
    // Ground top, half a floor, then a full floor for each one beneath: 1.1 for the first and 4.7
    // for the fourth.
    EXPECT_NEAR(y, 0.5f + 0.6f + 1.2f * i, 0.05f) << i;
  }
}

// Static bodies are not re-bounded every step: moving one (itself or through a parent) or
// growing it must still reach the broadphase, or a crate would fall through where it now is.
TEST_F(BodyTest, StaticGroundMovedOrGrownUnderAFallingCrateCatchesIt) {
  enum class Change { Self, Parent, Scale };
  for (Change change : {Change::Self, Change::Parent, Change::Scale}) {
    World::Reset();
    SceneObject& base = SceneObject::Create("Base");
    SceneObject& ground = MakeBox("Ground", {0, -0.5f, 0}, {4, 1, 4}, 0, &base.transform());
    SceneObject& crate = MakeBox("Crate", {10, 3, 0});
    MakeBody(crate);
    Step(2);  // both in the world, the crate far from the ground
    // The ground begins with its edge at x = 2, out of reach of the crate at 10. Moving it, or its
    // parent, by 10 puts it right below the crate.
    if (change == Change::Self) ground.transform().SetPosition({10, -0.5f, 0});
    if (change == Change::Parent) base.transform().SetPosition({10, 0, 0});
    // Eight times the 4 unit width is 32, which reaches x = 16 and so passes under the crate. The
    // height is left at scale 1, so the top stays at 0 and the crate rests at 0.5 in all three
    // cases.
    if (change == Change::Scale) ground.transform().SetLocalScale({8, 1, 8});
    Step(90);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << static_cast<int>(change);
  }
}

}  // namespace ostrel::test
