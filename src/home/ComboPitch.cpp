#include "home/ComboPitch.h"

#include <algorithm>
#include <cmath>

double ComboPitch::Ratio(int step) {
  // Semitones above the top note (A) of the chimes' C D E G A: the scale goes on an octave higher.
  static constexpr int kSemitones[kSteps + 1] = {0, 3, 5, 7, 10, 12, 15, 17, 19};
  return std::pow(2.0, kSemitones[std::clamp(step, 0, kSteps)] / 12.0);
}

void ComboPitch::Prepare(const std::shared_ptr<ostrel::AudioClip>& top) {
  steps_.clear();
  if (!top) return;
  steps_.push_back(top);
  for (int step = 1; step <= kSteps; ++step) steps_.push_back(top->Pitched(Ratio(step)));
}

const std::shared_ptr<ostrel::AudioClip>& ComboPitch::At(int step) const {
  static const std::shared_ptr<ostrel::AudioClip> kNone;
  if (steps_.empty()) return kNone;
  return steps_[static_cast<size_t>(std::clamp(step, 0, kSteps))];
}
