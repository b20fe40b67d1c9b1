#pragma once
// The in-process Java runtime: start-up and shutdown, and the frame step that couples the
// libraries' threads to the game's frames. Wired once by the engine's start-up; tests
// start and shut it down around each case.
#include <functional>

#include "platform/Callback.h"

namespace ostrel {
class EngineSystem;
}

namespace ostrel::java {

struct Runtime {
  // Main thread, after Files::SetDataDir and Settings::Open. Names the calling thread "main",
  // registers the Android framework classes, starts the activity with its UI thread, records the
  // app's first-install time in the data folder when it has none yet; from then on the frame
  // step (FrameSystem) calls StepFrame at the start of every frame. Calling it again while
  // started does nothing.
  static void Start();
  // Main thread. Runs the shutdown handlers (newest first), stops every looper and forgets every
  // class, so a later Start begins afresh.
  static void Shutdown();
  static bool IsStarted();
  // The frame loop's system that steps the runtime while it is started (registered by the
  // engine's start-up, in its place in the frame order).
  static EngineSystem& FrameSystem();

  // Main thread, once per frame before the per-frame handlers, with the frame's game time (the
  // world's frame loop does this once the runtime has started).
  // First lets the libraries finish what the last frame asked of them, at that frame's time;
  // then runs the frame handlers and advances game time for delayed looper tasks; then again
  // waits (at most a second each, real time) for every looper to be idle and runs the tasks
  // posted to the main thread, until all is quiet. So everything the libraries do in answer to a
  // frame, listener calls included, has happened when this returns, and a headless run is
  // reproducible.
  static void StepFrame(double deltaSeconds);
  // Game seconds stepped since Start. Any thread.
  static double GameTime();
  // A posted task: a small closure lives inside it, so posting takes no heap.
  using Task = Callback<void()>;
  // Any thread. Runs `task` on the main thread at the next StepFrame, in posting order.
  static void PostToMainThread(Task task);
  // Main thread. `handler` runs at every StepFrame, first, with the frame's game time (a
  // presenter's countdown). Kept until Shutdown.
  static void EveryFrame(std::function<void(double deltaSeconds)> handler);
  // Main thread. `handler` runs at Shutdown; libraries release their state there.
  static void AtShutdown(std::function<void()> handler);
  // Any thread but a looper's. Waits until no looper has work; false after `timeoutSeconds`.
  static bool WaitIdle(double timeoutSeconds = 1.0);
};

}  // namespace ostrel::java
