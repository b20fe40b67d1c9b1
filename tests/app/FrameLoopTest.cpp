// The program's frame loop, driven one frame at a time as a host that owns the loop would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FrameLoop.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "platform/App.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Drives FrameLoop through a table of cases that end by a frame limit, by game time, by the script
// finishing or by the script failing. Each case calls Step until it returns false, then compares
// the steps counted here with the frames and the time the World recorded. A limit of -1 leaves
// that limit off, and when a limit and a script both apply, the one reached first ends the loop.
class FrameLoopTest : public WorldFixture {};

TEST_F(FrameLoopTest, StepsUntilALimitOrTheScriptEndsThenStaysEnded) {
  struct Case {
    const char* name;
    long maxFrames;
    double seconds;
    const char* script;  // null: none
    int frames;          // frames run before Step says no
    bool fails;
  };
  const Case cases[] = {
      {"frame limit", 3, -1, nullptr, 3, false},
      {"game seconds", -1, 0.1, nullptr, 6, false},
      {"script ends", -1, -1, "frames 4\n", 4, false},
      {"limit beats script", 2, -1, "frames 4\n", 2, false},
      {"script fails", -1, -1, "frames 2\nexpect Nowhere active true\n", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame count and time checked below are totals of the World, so each case must start from
    // zero.
    World::Reset();
    std::unique_ptr<ScriptRunner> script;
    if (c.script) {
      ScriptParse parsed = ParseScript(c.script);
      ASSERT_EQ(parsed.error, "");
      script = std::make_unique<ScriptRunner>(std::move(parsed.actions));
    }
    FrameLoop loop({.script = script.get(), .maxFrames = c.maxFrames, .seconds = c.seconds});
    int steps = 0;
    while (loop.Step()) ++steps;
    EXPECT_EQ(steps, c.frames);
    EXPECT_EQ(World::Get().frameCount(), c.frames);
    EXPECT_NEAR(World::Get().time(), c.frames * FrameLoop::kHeadlessFrameTime, 1e-5);
    EXPECT_EQ(!loop.failure().empty(), c.fails) << loop.failure();
    EXPECT_TRUE(loop.ended());
    // Asking again after the end must return false without running another frame, hence the
    // unchanged count below.
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(World::Get().frameCount(), c.frames);
  }
}

}  // namespace
}  // namespace ostrel::test
