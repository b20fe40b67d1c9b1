/*
 * Writes a running session as a script that ScriptRunner can replay. After each frame it compares
 * the input with what it saw last, writes the changes as raw actions and counts the frames between
 * them into "frames N" lines. Start() opens the file, AfterFrame() must then be called once per
 * frame, and Finish() writes the last count and closes. Write errors do not stop the recording;
 * they are collected in ok_ and reported by Finish().
 */
#include "app/SessionRecorder.h"

#include <vector>

#include "app/CommandLine.h"
#include "platform/App.h"
#include "platform/Input.h"

namespace ostrel {

namespace {
// The snapshot can only be asked key by key: every name the window gives for a key a player
// might press. A key outside the list is never read by the game either.
const std::vector<std::string>& KeyNames() {
  // Built once, on the first call, since AfterFrame() goes through the whole list every frame.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"space",
                                  "escape",
                                  "return",
                                  "tab",
                                  "backspace",
                                  "delete",
                                  "insert",
                                  "home",
                                  "end",
                                  "pageup",
                                  "pagedown",
                                  "left",
                                  "right",
                                  "up",
                                  "down",
                                  "left shift",
                                  "right shift",
                                  "left ctrl",
                                  "right ctrl",
                                  "left alt",
                                  "right alt",
                                  "menu",
                                  "keypad enter",
                                  "-",
                                  "=",
                                  ",",
                                  ".",
                                  "/",
                                  ";",
                                  "'",
                                  "[",
                                  "]",
                                  "\\",
                                  "`"};
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) n.push_back("f" + std::to_string(f));
    return n;
  }();
  return names;
}

// Enough digits that a float read back is the same float.
std::string Number(float v) {
  // Nine significant digits are enough for a 32-bit float: 0.1f is written as 0.100000001.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string Point(const char* verb, glm::vec2 p) {
  return std::string(verb) + " " + Number(p.x) + " " + Number(p.y);
}

// A name with spaces is quoted as the script language wants it.
std::string KeyArg(const std::string& name) {
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

constexpr int kFramesPerLine = 60;  // a session that dies loses at most this much of its end
}  // namespace

// Two lines of text, which Start() turns into comments. The seed is always given; the tower and
// the ads mode appear just when they differ from the values tested here.
std::string SessionRecorder::ReplayHeader(const Options& o, unsigned long long seed) {
  std::string flags = "--seed " + std::to_string(seed);
  if (o.playTower > 0) flags += " --play-tower " + std::to_string(o.playTower);
  if (o.adsMode != "fill") flags += " --ads \"" + o.adsMode + "\"";
  return "ostrel session, " + std::string(o.headless ? "headless" : "in a window") +
         "\nreplay: ostrel --headless --script FILE " + flags +
         " --data-dir <a copy of the data folder as it was at the start>";
}

bool SessionRecorder::Start(const std::string& path, const std::string& header) {
  // Closes a record that is still open, so its last frames are written before the new file begins.
  Finish();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    Log::Error("cannot write the session record to " + path);
    return false;
  }
  ok_ = true;
  size_t from = 0;
  // Puts "# " before each header line, so that ParseScript() skips it. An empty header still gives
  // one such line, because the test includes the end position.
  while (from <= header.size()) {
    size_t nl = header.find('\n', from);
    Line("# " + header.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  // Puts the header on disk at once, so even a session that dies early leaves its replay command.
  std::fflush(file_);
  return true;
}

void SessionRecorder::Line(const std::string& text) {
  if (!file_) return;
  // An error is remembered rather than returned, and later lines are still tried.
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) ok_ = false;
}

void SessionRecorder::FlushFrames() {
  // Writes the quiet frames counted so far. This has to happen before new events are written, or
  // the replay would perform them too early.
  if (pendingFrames_ > 0) Line("frames " + std::to_string(pendingFrames_));
  pendingFrames_ = 0;
  if (file_ && std::fflush(file_) != 0) ok_ = false;
}

// Events belong in front of the frame that saw them. With two quiet frames and a press in the
// third, the file gets "frames 2" and then the press; the third frame is counted afterwards and
// opens the next count.
void SessionRecorder::AfterFrame(float dt) {
  if (!file_) return;
  std::vector<std::string> lines;
  // Screen size and frame time are written ahead of the input, so the replay has them in place for
  // the same frame.
  if (Input::screenSize() != screen_) {
    screen_ = Input::screenSize();
    lines.push_back("screen " + std::to_string(screen_.x) + " " + std::to_string(screen_.y));
  }
  if (dt != frameTime_) {
    frameTime_ = dt;
    lines.push_back("frame-time " + Number(dt));
  }
  const glm::vec2 pointer = Input::mousePosition();
  // A press or release carries its own position, so it needs no separate move in that frame.
  if (Input::GetMouseButtonDown(0)) {
    lines.push_back(Point("press", pointer));
  } else if (Input::GetMouseButtonUp(0)) {
    lines.push_back(Point("release", pointer));
  } else if (pointer != pointer_) {
    lines.push_back(Point("move", pointer));
  }
  // Updated after presses and releases too, so that the next frame does not report the same
  // position as a move.
  pointer_ = pointer;
  for (const std::string& key : KeyNames()) {
    if (Input::GetKeyDown(key)) {
      lines.push_back("key-down " + KeyArg(key));
      // Remembering the key lets a later frame notice that it is no longer down, and limits
      // "key-up" to keys whose press was recorded.
      keysHeld_.insert(key);
    } else if (keysHeld_.count(key) && !Input::GetKey(key)) {
      lines.push_back("key-up " + KeyArg(key));
      keysHeld_.erase(key);
    }
  }
  if (!lines.empty()) {
    FlushFrames();
    for (const std::string& l : lines) Line(l);
  }
  // Long quiet stretches are split: 150 frames without input become "frames 60", "frames 60" and,
  // at the next event or the end, "frames 30".
  if (++pendingFrames_ >= kFramesPerLine) FlushFrames();
}

bool SessionRecorder::Finish() {
  // Without an open file this returns the last known result, so calling it twice does no harm.
  if (!file_) return ok_;
  FlushFrames();
  // Closing writes what is still buffered, so a full disk may show up here for the first time.
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  return ok_;
}

}  // namespace ostrel
