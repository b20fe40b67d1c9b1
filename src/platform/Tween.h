#pragma once
// Tweens: values animated over game time, advanced once per frame after the routines. A tween
// holds its target weakly: a destroyed target ends it silently; an inactive one keeps it running.
// Main thread only.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/Callback.h"
#include "platform/Scene.h"

namespace ostrel {

enum class Ease { OutQuad, Linear, InQuad, InOutQuad, OutBack, InOutSine, OutSine, OutCubic };
float Evaluate(Ease ease, float t);  // t in [0, 1]; OutBack overshoots with 1.70158

enum class LoopType { Restart, Yoyo };

class TweenHandle;

// One running tween. Returned by reference from the factories for fluent set-up; the reference
// stays valid until the tween ends (use `Handle()` to keep it longer).
class Tweener {
 public:
  Tweener& SetEase(Ease ease);
  Tweener& SetDelay(float seconds);
  Tweener& SetId(int id);
  Tweener& SetId(std::string id);
  // count -1 loops forever; each loop is one full duration.
  Tweener& SetLoops(int count, LoopType type = LoopType::Restart);
  Tweener& OnUpdate(Callback<void()> fn);
  Tweener& OnComplete(Callback<void()> fn);
  // Keeps the tween's clock running in real time rather than game time (for paused games).
  Tweener& SetUnscaled(bool unscaled = true);

  TweenHandle Handle();
  bool active() const;
  float duration() const;

 protected:
  // Only the engine makes tweens; its running state derives from this.
  Tweener() = default;
  ~Tweener() = default;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;
};

// A lasting handle to a tween.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool active() const { return alive_ && *alive_; }
  void Kill(bool complete = false);

 private:
  friend class Tweener;
  friend class TweenRunner;
  std::shared_ptr<bool> alive_;
  Tweener* tween_ = nullptr;
};

// Factories. Start values are read when the tween starts (after its delay).
class Tweens {
 public:
  static Tweener& Move(Transform& t, glm::vec3 to, float duration);
  static Tweener& LocalMove(Transform& t, glm::vec3 to, float duration);
  static Tweener& MoveY(Transform& t, float to, float duration);
  static Tweener& LocalMoveY(Transform& t, float to, float duration);
  static Tweener& Rotate(Transform& t, glm::quat to, float duration);  // shortest way
  static Tweener& LocalRotate(Transform& t, glm::quat to, float duration);
  static Tweener& Rotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return Rotate(t, EulerToQuat(eulerTo), duration);
  }
  static Tweener& LocalRotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return LocalRotate(t, EulerToQuat(eulerTo), duration);
  }
  static Tweener& Scale(Transform& t, glm::vec3 to, float duration);
  static Tweener& Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

  // Generic values on any target with a liveness: floats, 2-, 3- and 4-vectors (colours).
  static Tweener& Float(std::shared_ptr<Liveness> target, Callback<float()> get, Callback<void(float)> set,
                        float to, float duration);
  static Tweener& Vec2(std::shared_ptr<Liveness> target, Callback<glm::vec2()> get,
                       Callback<void(glm::vec2)> set, glm::vec2 to, float duration);
  static Tweener& Vec3(std::shared_ptr<Liveness> target, Callback<glm::vec3()> get,
                       Callback<void(glm::vec3)> set, glm::vec3 to, float duration);
  static Tweener& Color(std::shared_ptr<Liveness> target, Callback<glm::vec4()> get,
                        Callback<void(glm::vec4)> set, glm::vec4 to, float duration);
  // A plain value from `from` to `to` handed to `set` (no target: runs until done or killed).
  static Tweener& Value(float from, float to, float duration, Callback<void(float)> set,
                        std::shared_ptr<Liveness> target = nullptr);
  // A pause that only calls back (sequencing).
  static Tweener& Delay(float seconds, Callback<void()> done, std::shared_ptr<Liveness> target = nullptr);

  // Shakes the local position around where it stood: `vibrato` changes of direction per second,
  // `randomness` in degrees, optional snapping to whole units, and a fade-out of strength.
  static Tweener& ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                                float randomness = 90, bool snapping = false, bool fadeOut = true);

  // Stopping halts without completing, unless `complete` is set (then the end value and the
  // completion callback are applied). They return how many tweens stopped.
  static int Kill(const std::shared_ptr<Liveness>& target, bool complete = false);
  static int Kill(Transform& t, bool complete = false) { return Kill(t.liveness(), complete); }
  static int KillId(int id, bool complete = false);
  static int KillId(const std::string& id, bool complete = false);
  static bool IsTweening(const std::shared_ptr<Liveness>& target);
  static int ActiveCount();
};

}  // namespace ostrel
