#pragma once
// The entrance shared by the stacking game's dialogs: the backdrop darkens to half black over
// 1 s while the frame pops in over 0.3 s, both after an optional delay; then the stars earned
// appear one after another, 0.2 s apart.
#include <span>
#include <vector>

#include "platform/Callback.h"
#include "platform/Routine.h"
#include "platform/UI.h"

struct DialogEntrance {
  static constexpr float kFadeTime = 1.0f;
  static constexpr float kPopTime = 0.3f;
  static constexpr float kStarTime = 0.5f;
  static constexpr float kStarGap = 0.2f;
  static constexpr float kResultDelay = 1.5f;  // the result screens wait for the camera pan to start

  // Stops a running entrance and starts it again; `popped` runs when the frame has popped in.
  static void Play(ostrel::Image* bg01, ostrel::Transform* bg02, float delay,
                   ostrel::Callback<void()> popped = {});
  static void Stop(ostrel::Image* bg01, ostrel::Transform* bg02);

  // Every star hidden (scale 0) with its effect off.
  static void ResetStars(const std::vector<ostrel::Ref<ostrel::Transform>>& starList,
                         const std::vector<ostrel::Ref<ostrel::SceneObject>>& starEffectList);
  // Shows the first `count` stars in order; the others stay hidden. The lists are read as the
  // stars appear, so they must outlive the routine (run it on the component that holds them).
  static ostrel::Routine ShowStars(std::span<const ostrel::Ref<ostrel::Transform>> starList,
                                   std::span<const ostrel::Ref<ostrel::SceneObject>> starEffectList,
                                   int count);
};
