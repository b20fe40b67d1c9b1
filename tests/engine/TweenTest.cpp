/*
 * Runs tweens on a stepped clock and compares what they write with values worked out by hand. A
 * frame is 1/60 s unless a step is given its own time, so Step(30) is half a second. Each test
 * starts tweens through Tweens, chains ease, delay, id or a completion callback onto the result,
 * then steps frames and reads the target. The easing curves are checked first without a world,
 * since the halfway values later depend on them.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Tween.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class TweenTest : public WorldFixture {};
}  // namespace

TEST(Easing, ValuesAtKnownPoints) {
  // Each value follows from its curve: InOutQuad is 2t² in the first half, so 0.25 gives 0.125,
  // and it mirrors that in the second, so 0.75 gives 0.875. OutBack is already past 1 at its
  // midpoint and must still return to 1 at the end.
  struct Case {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 1.0f, 1.0f},   {Ease::OutQuad, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, MoveFollowsTheEasingAndCompletesOnce) {
  SceneObject& o = SceneObject::Create("o");
  int completed = 0;
  Tweens::Move(o.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Step(30);
  EXPECT_NEAR(o.transform().position().x, 5, 1e-3);
  Step(30);
  EXPECT_NEAR(o.transform().position().x, 10, 1e-4);
  // These extra frames run past the end, so a callback fired again on a later frame would raise
  // the count above one.
  Step(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
  SceneObject& o = SceneObject::Create("o");
  Tweens::LocalMoveY(o.transform(), 2, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Step(15);
  o.transform().SetLocalPosition({0, 1, 0});  // moved during the delay
  // The first 15 frames use up the delay and the other 15 are half of the 0.5 s move. Going from 1
  // to 2 that gives 1.5; a start read when the tween was created would be 0 and give 1.
  Step(15 + 15);
  EXPECT_NEAR(o.transform().localPosition().y, 1.5f, 1e-3);
}

// Under a raised, scaled parent a world height and a local height differ; x and z stay put.
TEST_F(TweenTest, HeightTweensMoveTheWorldOrTheLocalHeightOnly) {
  struct Case {
    const char* name;
    Tweener& (*tween)(Transform&, float, float);
    // The parent sits at height 10 with scale 2, so world y is 10 + 2 * local y. A world target of
    // 20 needs local 5, and a local target of 3 lands at world 16.
    float to, localY, worldY;
  } cases[] = {
      {"MoveY", &Tweens::MoveY, 20, 5, 20},
      {"LocalMoveY", &Tweens::LocalMoveY, 3, 3, 16},
  };
  for (const Case& c : cases) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().SetPosition({0, 10, 0});
    parent.transform().SetLocalScale(glm::vec3(2));
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 1, 1});
    c.tween(child.transform(), c.to, 0.5f);
    Step(40);
    EXPECT_NEAR(child.transform().localPosition().y, c.localY, 1e-4) << c.name;
    EXPECT_NEAR(child.transform().position().y, c.worldY, 1e-4) << c.name;
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 1) << c.name;
    EXPECT_FLOAT_EQ(child.transform().localPosition().z, 1) << c.name;
  }
}

TEST_F(TweenTest, StoppingByTargetOrIdHaltsWithoutCompleting) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  bool aDone = false, bDone = false;
  Tweens::Move(a.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { aDone = true; });
  Tweens::Value(0, 1, 1, [](float) {}).SetId("fade").OnComplete([&] { bDone = true; });
  Tweens::Scale(b.transform(), 3, 1).SetId(7);
  Step(30);
  // Each call returns how many tweens it stopped. All three are halfway through their second here,
  // so none could have ended by itself.
  EXPECT_EQ(Tweens::Kill(a.transform()), 1);
  EXPECT_EQ(Tweens::KillId("fade"), 1);
  EXPECT_EQ(Tweens::KillId(7), 1);
  float x = a.transform().position().x;
  // Long enough for the stopped tweens to have finished, so a moved target or a set flag would
  // mean one was still running.
  Step(60);
  EXPECT_FLOAT_EQ(a.transform().position().x, x);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(bDone);
}

TEST_F(TweenTest, DestroyedTargetEndsSilentlyAndInactiveTargetKeepsRunning) {
  SceneObject& gone = SceneObject::Create("gone");
  SceneObject& idle = SceneObject::Create("idle");
  bool goneDone = false;
  Tweens::Move(gone.transform(), {1, 0, 0}, 1).OnComplete([&] { goneDone = true; });
  Tweens::Move(idle.transform(), {1, 0, 0}, 0.5f);
  idle.SetActive(false);
  Destroy(&gone);
  Step(60);
  EXPECT_FALSE(goneDone);
  EXPECT_NEAR(idle.transform().position().x, 1, 1e-4);
}

TEST_F(TweenTest, OutBackOvershootsAndShakeReturnsHome) {
  SceneObject& o = SceneObject::Create("o");
  float peak = 0;
  Tweens::Value(0, 1, 1, [&](float v) { peak = std::max(peak, v); }).SetEase(Ease::OutBack);
  // The resting place is set before the shake starts, because that is the position the shake has
  // to come back to.
  o.transform().SetLocalPosition({0, 5, 0});
  Tweens::ShakePosition(o.transform(), 0.5f, glm::vec3(1), 10, 90, false, true);
  Step(10);
  EXPECT_GT(glm::length(o.transform().localPosition() - glm::vec3(0, 5, 0)), 0.0f);
  Step(60);
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(glm::length(o.transform().localPosition() - glm::vec3(0, 5, 0)), 0.0f, 1e-5);
}

TEST_F(TweenTest, AFinishedTweenSitsExactlyOnItsEndValueForEveryKindEasingAndFrameTime) {
  const Ease eases[] = {Ease::Linear,  Ease::OutQuad,   Ease::InQuad,  Ease::InOutQuad,
                        Ease::OutBack, Ease::InOutSine, Ease::OutSine, Ease::OutCubic};
  // Times that do not divide the durations evenly make the last frame overshoot the end, which the
  // tween must clamp.
  const float frameTimes[] = {1.0f / 60, 1.0f / 30, 1.0f / 144, 0.0173f};
  const glm::quat turned = EulerToQuat({10, 33, 71});
  for (Ease ease : eases)
    for (float dt : frameTimes) {
      SceneObject& o = SceneObject::Create("o");
      o.transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
      float value = 0, floatValue = 0.4f;
      glm::vec4 colour(0.3f);
      auto life = std::make_shared<Liveness>();
      int done = 0;
      auto count = [&] { ++done; };
      Tweens::Value(0.4f, 1, 1, [&](float v) { value = v; }).SetEase(ease).OnComplete(count);
      Tweens::Float(
          life, [&] { return floatValue; }, [&](float v) { floatValue = v; }, 0.7f, 0.9f)
          .SetEase(ease)
          .OnComplete(count);
      Tweens::Color(
          life, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0.1f, 0.7f, 0.9f, 0.5f}, 0.7f)
          .SetEase(ease)
          .OnComplete(count);
      Tweens::LocalMove(o.transform(), {1.3f, -2.7f, 0.9f}, 1.1f).SetEase(ease).OnComplete(count);
      Tweens::Scale(o.transform(), {1.08f, 0.3f, 2.2f}, 0.6f).SetEase(ease).SetDelay(0.25f).OnComplete(count);
      Tweens::LocalRotate(o.transform(), turned, 0.3f).SetEase(ease).OnComplete(count);
      // The longest tween lasts 1.1 s, about 159 frames at 1/144 s. The cap of 400 turns a tween
      // that never completes into a failure instead of an endless loop.
      for (int i = 0; i < 400 && done < 6; ++i) Step(1, dt);
      ASSERT_EQ(done, 6) << int(ease) << " at " << dt;
      const std::string where = std::to_string(int(ease)) + " at " + std::to_string(dt);
      // Exact equality is intended from here on: in floats, start + (end - start) can miss the end
      // by a rounding step, so the final frame has to write the end value itself.
      EXPECT_EQ(value, 1.0f) << where;
      EXPECT_EQ(floatValue, 0.7f) << where;
      EXPECT_EQ(colour, glm::vec4(0.1f, 0.7f, 0.9f, 0.5f)) << where;
      EXPECT_EQ(o.transform().localPosition(), glm::vec3(1.3f, -2.7f, 0.9f)) << where;
      EXPECT_EQ(o.transform().localScale(), glm::vec3(1.08f, 0.3f, 2.2f)) << where;
      // Quaternions compare by component, so even the negated one, which is the same rotation,
      // would fail.
      EXPECT_EQ(o.transform().localRotation(), turned) << where;
      Destroy(&o);
    }
}

}  // namespace ostrel::test
