/*
 * Starts coroutines on a host component, advances the world and checks on which frame they resume
 * and what ends them. Starting one runs its body up to the first wait within the call; after that,
 * Step drives it. Bodies report back through references to test locals, and the handle tells
 * whether a routine is still running.
 */
#include <gtest/gtest.h>

#include "platform/App.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class Host : public Component {
 public:
  std::string_view TypeName() const override { return "Host"; }
};

class RoutineTest : public WorldFixture {};

// The references are kept across the wait, so the caller's variables must outlive the routine.
// resumedAt keeps its starting value if the wait is never completed.
Routine WaitThenMark(int64_t& resumedAt, bool& firstStepRan, float seconds) {
  firstStepRan = true;
  co_await WaitSeconds(seconds);
  resumedAt = Time::frameCount();
}
}  // namespace

TEST_F(RoutineTest, HalfSecondWaitAtSixtyFpsResumesOnTheThirtiethFrame) {
  Host& host = SceneObject::Create("h").AddComponent<Host>();
  int64_t resumedAt = -1;
  bool firstStep = false;
  RoutineHandle h = StartRoutine(host, WaitThenMark(resumedAt, firstStep, 0.5f));
  EXPECT_TRUE(firstStep);  // inside the start call
  EXPECT_TRUE(h.running());
  // 0.5 s at 60 frames per second is 30 frames, so frame 29 must still find the routine waiting.
  Step(29);
  EXPECT_EQ(resumedAt, -1);
  Step();
  EXPECT_EQ(resumedAt, 30);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DeactivationAndExplicitStopEndARoutine) {
  SceneObject& o = SceneObject::Create("h");
  Host& host = o.AddComponent<Host>();
  int64_t a = -1, b = -1;
  bool f1, f2;
  RoutineHandle ha = StartRoutine(host, WaitThenMark(a, f1, 0.1f));
  RoutineHandle hb = StartRoutine(host, WaitThenMark(b, f2, 0.1f));
  hb.Stop();
  Step();
  o.SetActive(false);
  EXPECT_FALSE(ha.running());
  o.SetActive(true);
  // A wait of 0.1 s is about 6 frames, so 20 are ample to show that reactivating the object does
  // not revive its routine.
  Step(20);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
  Host& host = SceneObject::Create("h").AddComponent<Host>();
  std::vector<int64_t> frames;
  bool flag = false;
  // The captures live in this closure, not in the coroutine's frame, so it needs a name that
  // outlasts the routine.
  auto body = [&]() -> Routine {
    co_await NextFrame{};
    frames.push_back(Time::frameCount());
    co_await WaitUntil([&] { return flag; });
    frames.push_back(Time::frameCount());
  };
  StartRoutine(host, body());
  Step(3);
  flag = true;
  Step();
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 4}));
}

TEST_F(RoutineTest, StoppingARoutineMidWaitReleasesWhatItsWaitHeldExactlyOnce) {
  // These bodies take the pointer as a parameter, which moves into the coroutine's frame, and
  // capture nothing, so the unary plus below can turn them into function pointers of one type. The
  // predicates stay false while the pointer is held, so the waits never end by themselves.
  auto namedPredicate = [](std::shared_ptr<int> held) -> Routine {
    auto done = [held] { return !held; };
    co_await WaitUntil(done);
  };
  auto namedAwaiter = [](std::shared_ptr<int> held) -> Routine {
    WaitUntil wait([held] { return !held; });
    co_await wait;
  };
  auto frames = [](std::shared_ptr<int> held) -> Routine {
    for (;;) co_await NextFrame{};
  };
  for (auto body : {+namedPredicate, +namedAwaiter, +frames}) {
    SceneObject& o = SceneObject::Create("h");
    Host& host = o.AddComponent<Host>();
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    // Moving the token in leaves the routine as the sole owner, so the weak pointer counts just
    // the copies held by its parameter, predicate and awaiter.
    StartRoutine(host, body(std::move(token)));
    Step(2);
    EXPECT_GE(watch.use_count(), 1);
    o.SetActive(false);  // destroys the routine while it waits
    EXPECT_EQ(watch.use_count(), 0);
  }
}

}  // namespace ostrel::test
