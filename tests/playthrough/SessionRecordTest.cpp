// A recorded session replays to the very input every frame saw: the snapshot, not its sources.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// What the game can ask of one frame's input.
struct Seen {
  float dt;
  glm::ivec2 screen;
  glm::vec2 pointer;
  bool down, held, up;
  int touches;
  // Phase of the first touch, or -1 when there is none.
  int phase;
  std::set<std::string> keysDown, keysHeld;
  // Floats are compared exactly, so a recording that rounded a frame time or a position would
  // fail.
  bool operator==(const Seen&) const = default;
};

// Reads the input as the frame just stepped left it, so it must be called after Step and before
// the next one. The first touch is asked for only when there is one.
Seen Look(float dt) {
  Seen s{dt,
         Input::screenSize(),
         Input::mousePosition(),
         Input::GetMouseButtonDown(0),
         Input::GetMouseButton(0),
         Input::GetMouseButtonUp(0),
         Input::touchCount(),
         Input::touchCount() ? static_cast<int>(Input::GetTouch(0).phase) : -1,
         {},
         {}};
  // Escape and left shift are used by the session; the others must stay up in both runs.
  for (const char* k : {"space", "escape", "a", "left shift", "f11"}) {
    if (Input::GetKeyDown(k)) s.keysDown.insert(k);
    if (Input::GetKey(k)) s.keysHeld.insert(k);
  }
  return s;
}

class SessionRecordTest : public WorldFixture {};

TEST_F(SessionRecordTest, ReplayGivesEveryFrameTheInputAndFrameTimeItHad) {
  // A window-like session: uneven frame times, a resize, a drag, a tap queued together with a
  // move, keys held over frames and two events that spill into the next frame.
  const std::vector<std::function<void()>> feed = {
      [] {
        InputFeed::SetScreenSize({540, 960});
      },
      [] {
        InputFeed::PointerMove({10, 20});
      },
      [] {
        InputFeed::PointerDown({100, 200});
        InputFeed::PointerMove({105, 210});
      },
      [] {
        InputFeed::PointerMove({140, 260.5f});
      },
      [] {},
      [] {
        InputFeed::PointerUp({150, 270});
      },
      [] {
        InputFeed::KeyDown("escape");
        InputFeed::KeyDown("left shift");
      },
      [] { InputFeed::KeyUp("escape"); },
      [] {
        InputFeed::SetScreenSize({720, 1280});
        InputFeed::PointerDown({1, 2});
        InputFeed::PointerUp({1, 2});  // same frame: released in the next
        InputFeed::PointerDown({3, 4});
      },
      [] { InputFeed::KeyUp("left shift"); },
      [] {},
      [] {},
  };
  // Used in turn, so the sixth frame gets 0.016 again. The longer values test that the recording
  // keeps enough digits.
  const float times[] = {0.016f, 0.0171234f, 0.02f, 0.0333333f, 0.016f};
  const std::string path = dataDir() + "/session.txt";

  std::vector<Seen> recorded;
  {
    SessionRecorder recorder;
    // Each line of the title must become a comment of its own, or the second one would be parsed
    // as an action.
    ASSERT_TRUE(recorder.Start(path, "test session\nsecond line"));
    for (size_t i = 0; i < feed.size(); ++i) {
      // The order matters: queue the events, run the frame, look at the input it saw, then let the
      // recorder take down that same frame.
      feed[i]();
      const float dt = times[i % 5];
      Step(1, dt);
      recorded.push_back(Look(dt));
      recorder.AfterFrame(dt);
    }
    ASSERT_TRUE(recorder.Finish());
  }

  // Clears keys, pointer and screen size left by the recorded session, so that the replay has to
  // bring them back itself.
  World::Reset();
  InputFeed::Reset();
  auto text = Files::ReadText(path);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind("# test session\n# second line\n", 0), 0u) << *text;
  ScriptParse parsed = ParseScript(*text);
  ASSERT_EQ(parsed.error, "") << *text;
  ScriptRunner runner(parsed.actions);
  std::vector<Seen> replayed;
  while (true) {
    runner.BeforeFrame(1.0f / 60);
    ASSERT_FALSE(runner.failed()) << runner.failure();
    // Tested after BeforeFrame because raw actions at the end of a script take no frame; stepping
    // before this test could add a frame that was never recorded.
    if (runner.finished()) break;
    // Must give the recorded time and not the 1/60 passed in, or the comparison of dt fails.
    const float dt = runner.FrameTime(1.0f / 60);
    Step(1, dt);
    replayed.push_back(Look(dt));
    // Also ends the loop if the runner never finishes.
    ASSERT_LE(replayed.size(), recorded.size()) << *text;
  }
  ASSERT_EQ(replayed.size(), recorded.size()) << *text;
  for (size_t i = 0; i < recorded.size(); ++i)
    EXPECT_TRUE(replayed[i] == recorded[i]) << "frame " << i + 1 << "\n" << *text;
}

TEST(SessionRecordScript, RawActionsTakeNumbersAndLetNoFramePass) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"press 1 2\nrelease 1.5 2.5\nmove 0 0\nkey-down \"left shift\"\nkey-up a\n", true},
      {"screen 540 960\nframe-time 0.0166666675\n", true},
      {"press 1\n", false},
      {"move x 2\n", false},
      {"screen 0 960\n", false},
      {"frame-time -1\n", false},
  };
  // A case is accepted exactly when the parser reports no error; the rejected ones lack a number,
  // have a word in its place, or give a zero width or a negative time.
  for (const Case& c : cases) EXPECT_EQ(ParseScript(c.text).error.empty(), c.ok) << c.text;
  // All five actions of the first case must run in a single BeforeFrame call.
  ScriptRunner r(ParseScript(cases[0].text).actions);
  r.BeforeFrame(1.0f / 60);
  EXPECT_TRUE(r.finished());
}

}  // namespace
}  // namespace ostrel::test
