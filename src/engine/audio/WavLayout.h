#pragma once
// Where the samples of a WAV file sit when they are already in the mixer's own format (16-bit
// stereo PCM at the mixer's rate): such a file is played as it is stored, so its length is known
// from the header and its samples are read straight into the clip, without a decoder.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ostrel {

struct WavLayout {
  size_t dataOffset = 0;  // from the start of the file
  size_t dataBytes = 0;   // a whole number of frames
};

// `head` holds the first bytes of a file of `fileSize` bytes (at least up to the data chunk's
// header). Absent when the file is anything but plain PCM in the mixer's format with its data
// chunk wholly inside the file: those take the general decoder.
std::optional<WavLayout> FindMixerWav(const uint8_t* head, size_t headBytes, uint64_t fileSize,
                                      int mixerRate);

}  // namespace ostrel
