// Input snapshot: raw events queue up between frames and become one frame's state.
#include "platform/Input.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ostrel {

namespace {
struct Event {
  enum class Kind { Down, Up, Move, KeyDown, KeyUp } kind;
  glm::vec2 position{0};
  std::string key;
};

// The few keys held at once, in a kept list, so a key press allocates nothing once it has grown.
struct KeySet {
  std::vector<std::string> keys;
  bool count(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
  void insert(const std::string& key) {
    if (!count(key)) keys.push_back(key);
  }
  void erase(std::string_view key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) keys.erase(it);
  }
  void clear() { keys.clear(); }
};

struct State {
  std::vector<Event> queue;
  bool held = false, down = false, up = false;
  glm::vec2 pointer{0};
  glm::ivec2 screen{540, 960};
  std::vector<Touch> touches;
  KeySet keysHeld, keysDown;
  // Room made at start, so the first key press or a burst of events allocates nothing.
  State() {
    queue.reserve(64);
    touches.reserve(4);
    keysHeld.keys.reserve(16);
    keysDown.keys.reserve(16);
  }
};

State& S() {
  static State s;
  return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && S().up;
}
glm::vec2 Input::mousePosition() {
  return S().pointer;
}
int Input::touchCount() {
  return std::ssize(S().touches);
}
Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  return index >= 0 && index < std::ssize(t) ? t[index] : Touch{};
}
bool Input::GetKeyDown(std::string_view name) {
  return S().keysDown.count(name) > 0;
}
bool Input::GetKey(std::string_view name) {
  return S().keysHeld.count(name) > 0;
}
glm::ivec2 Input::screenSize() {
  return S().screen;
}

void InputFeed::PointerDown(glm::vec2 p) {
  S().queue.push_back({Event::Kind::Down, p, {}});
}
void InputFeed::PointerUp(glm::vec2 p) {
  S().queue.push_back({Event::Kind::Up, p, {}});
}
void InputFeed::PointerMove(glm::vec2 p) {
  S().queue.push_back({Event::Kind::Move, p, {}});
}
void InputFeed::KeyDown(std::string_view n) {
  S().queue.push_back({Event::Kind::KeyDown, {}, std::string(n)});
}
void InputFeed::KeyUp(std::string_view n) {
  S().queue.push_back({Event::Kind::KeyUp, {}, std::string(n)});
}
void InputFeed::SetScreenSize(glm::ivec2 size) {
  S().screen = size;
}

void InputFeed::Snapshot() {
  State& s = S();
  s.down = s.up = false;
  s.keysDown.clear();
  bool wasHeld = s.held;
  // A press and release queued for the same frame count as one tap: down this frame, up the next.
  size_t consumed = 0;
  for (; consumed < s.queue.size(); ++consumed) {
    Event& e = s.queue[consumed];
    if (e.kind == Event::Kind::Down) {
      if (s.down || s.up) break;
      s.down = true;
      s.held = true;
      s.pointer = e.position;
    } else if (e.kind == Event::Kind::Up) {
      if (s.down) break;  // keep the release for the next frame
      if (s.held) s.up = true;
      s.held = false;
      s.pointer = e.position;
    } else if (e.kind == Event::Kind::Move) {
      s.pointer = e.position;
    } else if (e.kind == Event::Kind::KeyDown) {
      if (s.keysDown.count(e.key)) break;
      s.keysDown.insert(e.key);
      s.keysHeld.insert(e.key);
    } else {
      if (s.keysDown.count(e.key)) break;
      s.keysHeld.erase(e.key);
    }
  }
  s.queue.erase(s.queue.begin(), s.queue.begin() + consumed);
  s.touches.clear();
  if (s.down || s.held || s.up) {
    TouchPhase phase = s.down ? TouchPhase::Began : s.up ? TouchPhase::Ended : TouchPhase::Stationary;
    if (phase == TouchPhase::Stationary && wasHeld) phase = TouchPhase::Moved;
    s.touches.push_back({0, s.pointer, phase});
  }
}

void InputFeed::Reset() {
  S() = State{};
}

}  // namespace ostrel
