/*
 * Registers scenes as builder functions, requests loads by index, by name or in the background,
 * and checks which objects exist before and after the switch. A request leaves the current scene
 * in place until the end of a Step or an explicit FlushSceneSwitch. Background loads first work
 * through their preparation jobs, a job per frame.
 */
#include <gtest/gtest.h>

#include "platform/App.h"
#include "platform/Scene.h"
#include "platform/Scenes.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class SceneLoadTest : public WorldFixture {};
}  // namespace

TEST_F(SceneLoadTest, LoadByNameTakesEffectAtTheEndOfTheFrame) {
  Scenes::Register({"first", [] { SceneObject::Create("one"); }, {}});
  Scenes::Register({"second", [] { SceneObject::Create("two"); }, {}});
  Scenes::Load(0);
  // Switches at once without running a frame, so the Step below is the first one that can carry
  // out the second load.
  World::Get().FlushSceneSwitch();
  Scenes::Load("second");
  EXPECT_NE(SceneObject::Find("one"), nullptr);
  Step();
  EXPECT_EQ(SceneObject::Find("one"), nullptr);
  EXPECT_NE(SceneObject::Find("two"), nullptr);
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
  EXPECT_EQ(Scenes::ActiveName(), "second");
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  int prepared = 0;
  Scenes::Register({"loading", [] { SceneObject::Create("bar"); }, {}});
  // The third member supplies the preparation work: four jobs that each raise the counter.
  Scenes::Register({"main", [] { SceneObject::Create("city"); },
                    [&] { return std::vector<std::function<void()>>(4, [&] { ++prepared; }); }});
  Scenes::Load(0);
  World::Get().FlushSceneSwitch();
  auto op = Scenes::LoadAsync("main");
  // Set before the first frame, so finishing the jobs cannot bring on the switch.
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    Step();
    progress.push_back(op->progress());
  }
  EXPECT_EQ(prepared, 4);
  // Each job adds a quarter of 0.9, or 0.225; after the fourth, progress stays at 0.9 while
  // activation is held back.
  const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i + 1;
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(SceneObject::Find("bar"), nullptr);
  op->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneObject::Find("bar"), nullptr);
  EXPECT_NE(SceneObject::Find("city"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneLogsAndStays) {
  Scenes::Register({"only", [] { SceneObject::Create("x"); }, {}});
  Scenes::Load(0);
  World::Get().FlushSceneSwitch();
  // Muted because both requests are meant to fail: an unregistered name, and index 5 with one
  // scene registered.
  Log::SetMuted(true);
  Scenes::Load("missing");
  Scenes::Load(5);
  Log::SetMuted(false);
  // A wrongly accepted request would take effect in this frame, so the check has to follow it.
  Step();
  EXPECT_NE(SceneObject::Find("x"), nullptr);
}

}  // namespace ostrel::test
