#pragma once
// What the autoplay bot sees and where it puts its finger: UI elements a player could press right
// now, screen points of objects in the world, and taps and keys fed in as a window would feed them.
// It only reads the scene; everything it does goes through the input queue.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

class Camera;
class SceneObject;

class BotEyes {
 public:
  BotEyes();

  // Once per frame, before looking.
  void NewFrame(long frame) {
    frame_ = frame;
    ++look_;
  }

  // The object at `path` when it is active in the hierarchy, else null. The answer stands until
  // the next frame: looking and tapping leave the scene as it is until the frame runs.
  SceneObject* Visible(std::string_view path) const;
  // Where to press the button at `path`: it is visible, interactable, nothing covers its centre,
  // and it has stood still for a few frames (a player waits for a sliding panel to stop).
  std::optional<glm::vec2> Pressable(std::string_view path);
  // A screen point where a pick ray from `camera` hits `target`'s collider and no UI element is
  // in the way; tries the centre, then points around it.
  static std::optional<glm::vec2> PointOn(const Camera& camera, const SceneObject& target,
                                          uint32_t layerMask);
  // A point that no UI element covers, for taps meant for the game world.
  static glm::vec2 FreeScreenPoint();

  // Press in the coming frame, release in the one after.
  static void Tap(glm::vec2 point);
  static void Key(std::string_view name);

 private:
  // One path looked at, kept for good: the bot looks at a few dozen fixed paths, again and again.
  struct Path {
    size_t at = 0, size = 0;  // its text in `names_`
    uint64_t tail = 0;        // its last bytes, compared first
    long look = -1;           // the frame (count of NewFrame) `object` was found in
    SceneObject* object = nullptr;
    // Pressable: since when its centre has stood still; unseen until it was first pressable.
    bool seen = false;
    glm::vec2 centre{0};
    long since = 0;  // first frame at this centre
    long last = 0;   // last frame it was looked at
  };
  Path& Find(std::string_view path) const;
  size_t SlotOf(uint64_t tail, size_t size) const;
  SceneObject* Answer(Path& p, std::string_view path) const;

  long frame_ = 0;
  long look_ = 0;
  mutable std::string names_;
  mutable std::vector<Path> paths_;
  // Open addressing by a path's last bytes: the index in `paths_`, -1 for a free slot; at most
  // half of them taken.
  mutable std::vector<int> slots_;
};

}  // namespace ostrel
