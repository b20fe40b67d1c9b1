/*
 * Each Step checks the stop conditions, settles the frame's length, gives the script and then the
 * bot their turn, runs the world, and lets the recorder and the window see the result. End and
 * Fail both latch ended_, so a finished loop touches nothing more; Fail also keeps the reason.
 */
#include "app/FrameLoop.h"

#include <algorithm>

#include "app/AutoplayBot.h"
#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopHost.h"
#include "platform/App.h"

namespace ostrel {
namespace {
constexpr int kTracedFrames = 8;
}  // namespace

FrameLoop::FrameLoop(const FrameLoopParts& parts) : parts_(parts), last_(Time::realtimeSinceStartup()) {}

bool FrameLoop::Step() {
  if (ended_) return false;
  World& world = World::Get();
  if (parts_.maxFrames >= 0 && world.frameCount() >= parts_.maxFrames) return End();
  // With a limit of 1 second, a clock at 0.9999995 already ends the run instead of costing one
  // more frame.
  if (parts_.seconds >= 0 && world.time() + 1e-6 >= parts_.seconds) return End();
  if (App::QuitRequested()) return End();
  float dt = kHeadlessFrameTime;
  if (parts_.window) {
    parts_.window->PumpInput();
    if (parts_.window->quitRequested()) return End();
    dt = RealFrameTime();
  }
  if (ScriptRunner* script = parts_.script) {
    script->BeforeFrame(dt);
    if (script->failed()) return Fail(script->failure());
    if (script->finished() && parts_.maxFrames < 0 && parts_.seconds < 0 && !parts_.bot) return End();
    // The script may replace the frame's length; the bot, the world and the recorder then all get
    // the replaced value.
    dt = script->FrameTime(dt);
  }
  if (AutoplayBot* bot = parts_.bot) {
    bot->BeforeFrame(dt);
    if (bot->failed()) return Fail(bot->failure());
    if (bot->done()) return End();
  }
  // The first frames are where start-up's drawing costs show (driver, shaders, uploads).
  const bool early = world.frameCount() < kTracedFrames;
  world.Frame(dt);
  if (early) StartupMark("frame");
  if (parts_.recorder) parts_.recorder->AfterFrame(dt);
  if (parts_.window) {
    parts_.window->Draw();
    if (early) StartupMark("draw");
    parts_.window->Present();
    if (early) StartupMark("present");
  }
  return true;
}

bool FrameLoop::End() {
  ended_ = true;
  return false;
}

bool FrameLoop::Fail(std::string why) {
  failure_ = std::move(why);
  return End();
}

float FrameLoop::RealFrameTime() {
  // A stall (a dragged window, a debugger) counts as a third of a second at most.
  const double now = Time::realtimeSinceStartup();
  const float dt = static_cast<float>(std::min(now - last_, 1.0 / 3.0));
  // Taking the uncut time drops the rest of a stall, so later frames don't catch up.
  last_ = now;
  return dt;
}

}  // namespace ostrel
