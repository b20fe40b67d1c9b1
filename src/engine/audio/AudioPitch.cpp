// Pitch by resampling: the mixer plays every chunk at its own rate, so a higher note is a copy of
// the clip read faster, made once by the caller and kept.
#include <algorithm>
#include <cmath>

#include "platform/Audio.h"

namespace ostrel {

namespace {
int64_t PitchedFrames(int64_t in, double ratio) {
  return in > 0 ? std::max<int64_t>(1, static_cast<int64_t>(std::floor(in / ratio))) : 0;
}

std::vector<int16_t> Resample(const std::vector<int16_t>& pcm, double ratio) {
  const int64_t in = static_cast<int64_t>(pcm.size() / 2);
  const int64_t out = PitchedFrames(in, ratio);
  std::vector<int16_t> made(static_cast<size_t>(out) * 2);
  for (int64_t f = 0; f < out; ++f) {
    // Linear between the two source frames around the read position.
    const double at = f * ratio;
    const int64_t a = std::min<int64_t>(static_cast<int64_t>(at), in - 1);
    const int64_t b = std::min<int64_t>(a + 1, in - 1);
    const double t = at - static_cast<double>(a);
    for (int c = 0; c < 2; ++c) {
      const double v = pcm[a * 2 + c] * (1 - t) + pcm[b * 2 + c] * t;
      made[f * 2 + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  return made;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Pitched(double ratio) const {
  if (!(ratio > 0)) return nullptr;
  // Made when first played, from the source's samples (themselves decoded then if need be).
  const int64_t in = decode_ ? knownFrames_ : static_cast<int64_t>(pcm_.size() / 2);
  return Deferred(name_, in >= 0 ? PitchedFrames(in, ratio) : -1,
                  [source = shared_from_this(), ratio] { return Resample(source->pcm(), ratio); });
}

}  // namespace ostrel
