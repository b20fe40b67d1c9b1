#pragma once
// The program's frame loop, one frame per Step, so that a host owning the loop (a browser's
// animation frame) can drive it as well as the desktop's own `while`. A frame: the window's
// input, the script's and the bot's turn, the world's frame, the recorder, the picture.
#include <string>

namespace ostrel {

namespace desktop {
class DesktopHost;
}
class AutoplayBot;
class ScriptRunner;
class SessionRecorder;

struct FrameLoopParts {
  // The shown window: input is pumped from it, frames take real time and are drawn into it.
  // Null runs headless, at the fixed frame time.
  desktop::DesktopHost* window = nullptr;
  ScriptRunner* script = nullptr;
  AutoplayBot* bot = nullptr;
  SessionRecorder* recorder = nullptr;
  long maxFrames = -1;  // stop once the world has run this many frames
  double seconds = -1;  // stop once this much game time has passed
};

class FrameLoop {
 public:
  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

  explicit FrameLoop(const FrameLoopParts& parts);
  // Runs one frame; false (without running one) once the run is over, and for ever after.
  bool Step();
  bool ended() const { return ended_; }
  // Why the run failed (a script's expectation, the bot), or empty.
  const std::string& failure() const { return failure_; }

 private:
  bool End();
  bool Fail(std::string why);
  float RealFrameTime();

  FrameLoopParts parts_;
  double last_ = 0;
  bool ended_ = false;
  std::string failure_;
};

}  // namespace ostrel
