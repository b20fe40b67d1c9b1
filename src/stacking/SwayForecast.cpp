/*
 * Predicts where the top floor will be by replaying the tower's sway ahead of time. Reset copies
 * what the sway depends on, StepTo extends the clock, phases and amplitude rows frame by frame,
 * and TopPose walks up the floors with one frame's row and caches the result. Reset has to run
 * again whenever the tower changes, since the later calls read only the copies.
 */
#include "stacking/SwayForecast.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Scene.h"
#include "stacking/FloorManager.h"

using namespace ostrel;

void SwayForecast::Reset(const FloorManager& stack, float dt) {
  dt_ = dt;
  rotateSpeed_ = stack.rotateSpeed;
  const auto& floors = stack.floorList;
  const int c = static_cast<int>(floors.size());
  known_ = 0;
  settled_ = false;
  poses_.clear();
  timer_.assign(1, stack._rotateTimer);
  phase_.assign(1, stack._rotateTimer * stack.rotateSpeed);
  // Without a ground floor object, count_ = 0 makes TopPose return this position unrotated, before
  // AmplitudesAt could divide by count_.
  if (c == 0 || !floors[0]._obj) {
    count_ = 0;
    basePosition_ = stack.listPos ? stack.listPos->position() : stack.transform().position();
    return;
  }
  count_ = c;
  basePosition_ = floors[0]._obj->transform().position();
  baseRotation_ = floors[0]._obj->transform().rotation();
  const Transform& top = floors[c - 1]._obj->transform();
  topPosition_ = top.position();
  topRotation_ = top.rotation();
  // What the sway reads from the tower stays as it is while the forecast is asked.
  links_.resize(c);
  // Only the top setLimitValue01 floors get a target: with 10 floors and a limit of 4, first is 6
  // and floors 1 to 5 head for zero.
  const int first = std::max(0, c - stack.setLimitValue01);
  for (int i = 1; i < c; ++i) {
    const FloorInfo& lower = floors[i - 1];
    Link& link = links_[i];
    link.endLocal = lower._endPos && lower._obj
                        ? lower._obj->transform().InverseTransformPoint(lower._endPos->position())
                        : glm::vec3(0, -lower._height * 0.5f, 0);
    link.tilt = EulerToQuat({0, 0, stack.zAngle[i]});
    link.offset = glm::vec3(stack.xFloorPos[i], stack.yFloorPos[i], 0);
    link.target = 0;
    // The factor i / c makes higher floors swing wider: floor 6 of 8 gets 0.75. A zero xfloorDis
    // entry uses comboDefault instead.
    if (i >= first)
      link.target = static_cast<float>(i) / c *
                    (stack.xfloorDis[i] == 0 ? stack.comboDefault : stack.xfloorDis[i]) *
                    stack.s2RotateValue[i] * stack.rotateValue;
  }
  const auto& now = stack._floorRotateValue;
  // The live list may be longer or shorter than the tower; cutting and zero-filling give a first
  // row of exactly count_ values.
  amplitudes_.assign(now.begin(), now.begin() + std::min<std::ptrdiff_t>(std::ssize(now), c));
  amplitudes_.resize(c, 0.0f);
}

void SwayForecast::Reserve(int frames, int floors) {
  const size_t rows = static_cast<size_t>(std::max(frames, 0)) + 1;  // now and each frame ahead
  const size_t columns = static_cast<size_t>(std::max(floors, 1));
  timer_.reserve(rows);
  phase_.reserve(rows);
  poses_.reserve(rows);
  links_.reserve(columns);
  amplitudes_.reserve(rows * columns);
}

const float* SwayForecast::AmplitudesAt(int frames) const {
  // With 5 floors and 20 stored values the rows are 0 to 3, so frame 10 reads row 3.
  const int stored = static_cast<int>(amplitudes_.size()) / count_ - 1;
  return amplitudes_.data() + static_cast<size_t>(std::min(frames, stored)) * count_;
}

void SwayForecast::StepTo(int frames) {
  while (known_ < frames) {
    // The clock wraps after the frame that passes a full turn, as the per-frame sway's does.
    float timer = timer_.back() + dt_;
    phase_.push_back(timer * rotateSpeed_);
    if (phase_.back() >= 6.28f) timer = 0;
    timer_.push_back(timer);
    ++known_;
    if (settled_ || count_ == 0) continue;
    // Kept as an offset because the resize may move the buffer; the pointers are taken only
    // afterwards.
    const size_t from = amplitudes_.size() - count_;
    amplitudes_.resize(amplitudes_.size() + count_);
    float* before = amplitudes_.data() + from;
    float* after = before + count_;
    after[0] = before[0];
    for (int i = 1; i < count_; ++i) {
      const float target = links_[i].target;
      const float a = before[i];
      // Each frame closes 1% of the gap, so 0 heading for 10 gives 0.1, then 0.199. The snap
      // within 0.01 lets rows become exactly equal.
      after[i] = std::fabs(a - target) > 0.01f ? a + (target - a) * 0.01f : target;
    }
    // Once a frame changes nothing, no later frame does: the last row stands for all of them.
    if (std::memcmp(before, after, sizeof(float) * count_) == 0) {
      amplitudes_.resize(from + count_);
      settled_ = true;
    }
  }
}

void SwayForecast::TopPose(int frames, glm::vec3& position, glm::quat& rotation) {
  if (count_ == 0) {
    position = basePosition_;
    rotation = glm::quat(1, 0, 0, 0);
    return;
  }
  if (frames <= 0) {
    position = topPosition_;
    rotation = topRotation_;
    return;
  }
  if (frames < std::ssize(poses_) && poses_[frames].known) {
    position = poses_[frames].position;
    rotation = poses_[frames].rotation;
    return;
  }
  StepTo(frames);
  const float* amplitude = AmplitudesAt(frames);
  const float swing = std::cos(phase_[frames]);
  position = basePosition_;
  rotation = baseRotation_;
  for (int i = 1; i < count_; ++i) {
    const Link& link = links_[i];
    // The floor is first placed rigidly on the one below, then turned about the z axis around that
    // floor's pivot, so each swing carries into the floors above.
    const glm::vec3 pivot = position + rotation * link.endLocal;
    const glm::quat rot = rotation * link.tilt;
    const glm::vec3 pos = position + rotation * link.offset;
    const glm::quat turn = glm::angleAxis(glm::radians(amplitude[i] * swing), glm::vec3(0, 0, 1));
    position = pivot + turn * (pos - pivot);
    rotation = turn * rot;
  }
  if (frames >= std::ssize(poses_)) poses_.resize(frames + 1);
  poses_[frames] = {true, position, rotation};
}
