/*
 * Checks script parsing on its own, then runs short scripts against a World stepped by the
 * fixture. Before each frame the runner gets its turn through BeforeFrame, then Step advances the
 * game; that order lets a script's input reach the frame that follows. Most tests go through Run,
 * which stops at the script's end, at a failure or at the frame limit, while the tap test makes
 * the calls by hand to look between frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "app/ScriptRunner.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class ScriptTest : public WorldFixture {
 protected:
  // Runs a script to its end (or failure) over at most `limit` frames.
  ScriptRunner Run(const std::string& text, int limit = 600) {
    ScriptParse p = ParseScript(text);
    EXPECT_EQ(p.error, "");
    ScriptRunner r(p.actions);
    for (int i = 0; i < limit && !r.finished() && !r.failed(); ++i) {
      r.BeforeFrame(1.0f / 60);
      // The script can end inside BeforeFrame. Stepping once more would add a frame and break the
      // exact counts expected below, such as 30 for a wait of 0.5 s.
      if (r.failed() || r.finished()) break;
      Step();
    }
    return r;
  }
};
}  // namespace

TEST(ScriptParse, QuotesCommentsAndLineNumbers) {
  ScriptParse p = ParseScript("# intro\n\nexpect \"Canvas/Win Panel\" active true\nwait 0.5\n");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.actions.size(), 2u);
  EXPECT_EQ(p.actions[0].line, 3);
  EXPECT_EQ(p.actions[0].args[0], "Canvas/Win Panel");
  EXPECT_EQ(ParseScript("wait 1\nexpect \"open active true\n").error, "line 2: unbalanced quote");
  EXPECT_EQ(ParseScript("frames -3\n").error.substr(0, 7), "line 1:");
}

TEST_F(ScriptTest, WaitLetsTheGameTimePass) {
  ScriptRunner r = Run("wait 0.5\n");
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(Time::frameCount(), 30);
}

TEST_F(ScriptTest, ExpectComparesNumbersWithTolerance) {
  SceneObject& o = SceneObject::Create("Box");
  // 1.0004 must pass as 1, a difference of 0.0004, while below 2 must not pass as 2.5.
  o.transform().SetPosition({1.0004f, 2, 3});
  EXPECT_FALSE(Run("expect Box x 1\nexpect Box active true\nexpect Box activeSelf true\n").failed());
  ScriptRunner r = Run("expect Box y 2.5\n");
  ASSERT_TRUE(r.failed());
  EXPECT_NE(r.failure().find("Box y: expected 2.5, got 2"), std::string::npos) << r.failure();
}

TEST_F(ScriptTest, StampPrintsTheWallClockWhenItsTurnComes) {
  using std::chrono::system_clock;
  const auto micros = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(system_clock::now().time_since_epoch())
        .count();
  };
  // Reading the clock before and after the run brackets the printed stamp, which is in
  // microseconds since the epoch.
  const long long before = micros();
  testing::internal::CaptureStdout();
  Run("frames 2\nstamp home\n");
  const std::string out = testing::internal::GetCapturedStdout();
  const long long after = micros();
  EXPECT_EQ(Time::frameCount(), 2);
  long long at = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "home %lld", &at), 1) << out;
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);
}

TEST_F(ScriptTest, WaitUntilTimesOutWithBothValues) {
  SceneObject::Create("Box");
  ScriptRunner r = Run("wait-until Box activeSelf false 0.25\n");
  ASSERT_TRUE(r.failed());
  EXPECT_NE(r.failure().find("expected false, got true"), std::string::npos) << r.failure();
  // 0.25 s is 15 frames at 60 a second; the tolerance of 0.02 allows about one frame either way.
  EXPECT_NEAR(Time::time(), 0.25, 0.02);
}

TEST_F(ScriptTest, TapPressesInOneFrameAndReleasesInTheNext) {
  ScriptParse p = ParseScript("tap 100 200\n");
  ScriptRunner r(p.actions);
  // One BeforeFrame and one Step make a frame, so the press and the release can each be seen in
  // their own.
  r.BeforeFrame(1.0f / 60);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
  r.BeforeFrame(1.0f / 60);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
}

}  // namespace ostrel::test
