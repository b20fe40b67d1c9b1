#pragma once
// The top floor's world pose in coming frames, for a drop prediction that asks about many frames
// in a row. Gives the poses the per-frame sway will produce, bit for bit, but steps the sway
// amplitudes once per coming frame for all questions together instead of once per question.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

class FloorManager;

class SwayForecast {
 public:
  // Starts from the tower as it stands now, for frames of `dt` seconds. Keeps its buffers between
  // resets, so a forecast of a tower no taller than an earlier one allocates nothing.
  void Reset(const FloorManager& stack, float dt);
  // Room for questions up to `frames` ahead about towers of up to `floors` floors, made before
  // the first so that none of them allocates.
  void Reserve(int frames, int floors);
  // The top floor's world pose after `frames` more frames of sway.
  void TopPose(int frames, glm::vec3& position, glm::quat& rotation);

 private:
  // Steps the clock and the amplitudes until frame `frames` is known.
  void StepTo(int frames);
  const float* AmplitudesAt(int frames) const;

  struct Link {
    glm::vec3 endLocal{0};  // the lower floor's swing pivot, in the lower floor's frame
    glm::quat tilt{1, 0, 0, 0};
    glm::vec3 offset{0};
    float target = 0;  // where its amplitude heads
  };
  float dt_ = 0;
  float rotateSpeed_ = 0;
  int count_ = 0;  // floors in the tower; 0: no tower, the pose is the stack's base
  glm::vec3 basePosition_{0};
  glm::quat baseRotation_{1, 0, 0, 0};
  glm::vec3 topPosition_{0};
  glm::quat topRotation_{1, 0, 0, 0};
  std::vector<Link> links_;
  // Clock after each frame and the phase that frame swings with; index 0 is now.
  std::vector<float> timer_, phase_;
  // One row of `count_` amplitudes per frame, up to the frame from which they no longer change.
  std::vector<float> amplitudes_;
  int known_ = 0;  // frames stepped
  bool settled_ = false;
  // The poses worked out so far, by frame; a prediction asks for most frames more than once.
  struct Pose {
    bool known = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };
  std::vector<Pose> poses_;
};
