// Pitch by resampling: the mixer plays every chunk at its own rate, so a higher note is a copy of
// the clip read faster, made once by the caller and kept.
#include <cmath>

#include "platform/Audio.h"

namespace ostrel {

std::shared_ptr<AudioClip> AudioClip::Pitched(double ratio) const {
  if (!(ratio > 0)) return nullptr;
  const int64_t in = frames();
  const int64_t out = in > 0 ? std::max<int64_t>(1, static_cast<int64_t>(std::floor(in / ratio))) : 0;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name_;
  clip->pcm_.resize(static_cast<size_t>(out) * 2);
  for (int64_t f = 0; f < out; ++f) {
    // Linear between the two source frames around the read position.
    const double at = f * ratio;
    const int64_t a = std::min<int64_t>(static_cast<int64_t>(at), in - 1);
    const int64_t b = std::min<int64_t>(a + 1, in - 1);
    const double t = at - static_cast<double>(a);
    for (int c = 0; c < 2; ++c) {
      const double v = pcm_[a * 2 + c] * (1 - t) + pcm_[b * 2 + c] * t;
      clip->pcm_[f * 2 + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  return clip;
}

}  // namespace ostrel
