#pragma once
// Animator: named states whose clips move transforms over time. Clips are keyframed tracks or
// procedural functions defined by the content. Main thread only.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace ostrel {

// One keyframed property of a transform under the animated object (path "" is the object itself).
struct AnimationTrack {
  enum class Property { LocalPosition, LocalEuler, LocalScale } property = Property::LocalPosition;
  std::string path;
  std::vector<std::pair<float, glm::vec3>> keys;  // time in seconds, value; linear between keys
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  // Procedural clips: called with the animated object and the clip time.
  std::function<void(SceneObject&, float time)> procedural;
};

class Animator : public Component {
 public:
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
  // Plays a state from its start; unknown names log a warning and keep the current state.
  void Play(std::string_view state);
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  bool isPlaying() const;
  float speed = 1;
  // State played when the animator starts, if any.
  std::string defaultState;

  void OnStart() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "Animator"; }
  void Describe(FieldWriter& out) const override;

 private:
  void Apply();
  std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> states_;
  std::shared_ptr<const AnimationClip> clip_;
  std::string current_;
  float time_ = 0;
};

}  // namespace ostrel
