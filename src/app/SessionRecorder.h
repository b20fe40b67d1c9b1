#pragma once
// `--record FILE`: writes what every frame of a session saw (its frame time, the screen size and
// the input snapshot) as a script that `--script FILE` replays frame for frame. It records the
// snapshot rather than its sources, so the window, a script and the bot are recorded alike.
// The file is written as the session goes, so a session that dies still leaves its frames so far.
#include <cstdio>
#include <glm/glm.hpp>
#include <set>
#include <string>

namespace ostrel {

struct Options;

class SessionRecorder {
 public:
  // The header lines that say how to replay a session run with `options` and `seed`.
  static std::string ReplayHeader(const Options& options, unsigned long long seed);

  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder() { Finish(); }

  // Opens `path` for writing and puts the `header` lines (each gets a "# ") at the top. False,
  // with a log line, when the file cannot be opened.
  bool Start(const std::string& path, const std::string& header);
  bool recording() const { return file_ != nullptr; }
  // Right after each World::Frame, with the frame time that frame ran with.
  void AfterFrame(float dt);
  // Writes what is pending and closes the file; true when everything reached the disk.
  bool Finish();

 private:
  void Line(const std::string& text);
  void FlushFrames();

  std::FILE* file_ = nullptr;
  bool ok_ = true;
  float frameTime_ = 0;
  glm::ivec2 screen_{0};
  glm::vec2 pointer_{0};
  std::set<std::string> keysHeld_;
  int pendingFrames_ = 0;
};

}  // namespace ostrel
