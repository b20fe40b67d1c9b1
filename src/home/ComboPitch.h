#pragma once
// Higher copies of the top perfect chime, so a combo that runs past the end of the chime list keeps
// climbing the same five-note scale instead of repeating its last note. Made once, when the sounds
// are registered, so a landing only swaps a clip.
#include <memory>
#include <vector>

#include "platform/Audio.h"

class ComboPitch {
 public:
  static constexpr int kSteps = 8;
  // Playback speed of a step above the top chime: 1 at step 0, rising along the scale.
  static double Ratio(int step);

  void Prepare(const std::shared_ptr<ostrel::AudioClip>& top);
  // The clip for `step` steps above the top chime, clamped to 0..kSteps; null before Prepare.
  const std::shared_ptr<ostrel::AudioClip>& At(int step) const;

 private:
  std::vector<std::shared_ptr<ostrel::AudioClip>> steps_;
};
