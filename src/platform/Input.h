#pragma once
// Input as a per-frame snapshot: the primary button (mouse or first touch), touches with phase and
// finger id, the pointer position in screen pixels with the origin bottom-left, and keys by name.
// Filled from the window or from the script runner before each frame. Main thread only.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  TouchPhase phase = TouchPhase::Began;
};

struct Input {
  static bool GetMouseButtonDown(int button = 0);  // pressed in this frame
  static bool GetMouseButton(int button = 0);      // held
  static bool GetMouseButtonUp(int button = 0);    // released in this frame
  static glm::vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(std::string_view name);  // "space", "escape", "f11", letters, ...
  static bool GetKey(std::string_view name);
  // Screen size in pixels that the snapshot refers to.
  static glm::ivec2 screenSize();
};

// Raw events from a window or the script runner, applied at the next frame's snapshot.
struct InputFeed {
  static void PointerDown(glm::vec2 position);
  static void PointerUp(glm::vec2 position);
  static void PointerMove(glm::vec2 position);
  static void KeyDown(std::string_view name);
  static void KeyUp(std::string_view name);
  static void SetScreenSize(glm::ivec2 size);
  // Turns the queued events into this frame's snapshot; called by the frame loop.
  static void Snapshot();
  static void Reset();
};

}  // namespace ostrel
