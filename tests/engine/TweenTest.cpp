#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Tween.h"
#include "support/WorldFixture.h"

using namespace ostrel;

namespace {
class TweenTest : public test::WorldFixture {};
}  // namespace

TEST(Easing, ValuesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},   {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 1.0f, 1.0f},    {Ease::OutQuad, 0.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, MoveFollowsTheEasingAndCompletesOnce) {
  SceneObject& o = SceneObject::Create("o");
  int completed = 0;
  Tweens::Move(o.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Step(30);
  EXPECT_NEAR(o.transform().position().x, 5, 1e-3);
  Step(30);
  EXPECT_NEAR(o.transform().position().x, 10, 1e-4);
  Step(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
  SceneObject& o = SceneObject::Create("o");
  Tweens::LocalMoveY(o.transform(), 2, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Step(15);
  o.transform().SetLocalPosition({0, 1, 0});  // moved during the delay
  Step(15 + 15);
  EXPECT_NEAR(o.transform().localPosition().y, 1.5f, 1e-3);
}

TEST_F(TweenTest, StoppingByTargetOrIdHaltsWithoutCompleting) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  bool aDone = false, bDone = false;
  Tweens::Move(a.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { aDone = true; });
  Tweens::Value(0, 1, 1, [](float) {}).SetId("fade").OnComplete([&] { bDone = true; });
  Tweens::Scale(b.transform(), 3, 1).SetId(7);
  Step(30);
  EXPECT_EQ(Tweens::Kill(a.transform()), 1);
  EXPECT_EQ(Tweens::KillId("fade"), 1);
  EXPECT_EQ(Tweens::KillId(7), 1);
  float x = a.transform().position().x;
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
  o.transform().SetLocalPosition({0, 5, 0});
  Tweens::ShakePosition(o.transform(), 0.5f, glm::vec3(1), 10, 90, false, true);
  Step(10);
  EXPECT_GT(glm::length(o.transform().localPosition() - glm::vec3(0, 5, 0)), 0.0f);
  Step(60);
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(glm::length(o.transform().localPosition() - glm::vec3(0, 5, 0)), 0.0f, 1e-5);
}
