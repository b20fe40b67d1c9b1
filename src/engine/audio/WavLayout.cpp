/*
 * Walks the chunks in a WAV file's first bytes to find its samples, accepting them only after a
 * format chunk that matches the mixer. Other chunks are stepped over by their stated size, and a
 * mismatch or the end of the given bytes yields nothing.
 */
#include "engine/audio/WavLayout.h"

#include <cstring>

namespace ostrel {

namespace {
// Built byte by byte, so the host's byte order and the pointer's alignment do not matter.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

std::optional<WavLayout> FindMixerWav(const uint8_t* head, size_t headBytes, uint64_t fileSize,
                                      int mixerRate) {
  if (headBytes > fileSize) headBytes = static_cast<size_t>(fileSize);
  if (headBytes < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool formatSeen = false;
  uint64_t at = 12;
  while (at + 8 <= headBytes) {
    const uint8_t* chunk = head + at;
    // Held in 64 bits so that adding a size near 4 GiB cannot wrap past the bounds checks.
    const uint64_t size = Le32(chunk + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // One format chunk, read in full, before the samples.
      if (formatSeen || size < 16 || body + 16 > headBytes) return std::nullopt;
      const uint8_t* f = head + body;
      const bool mixerFormat = Le16(f) == 1 && Le16(f + 2) == 2 &&
                               Le32(f + 4) == static_cast<uint32_t>(mixerRate) && Le16(f + 12) == 4 &&
                               Le16(f + 14) == 16;
      if (!mixerFormat) return std::nullopt;
      formatSeen = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!formatSeen || size % 4 != 0 || body + size > fileSize) return std::nullopt;
      return WavLayout{static_cast<size_t>(body), static_cast<size_t>(size)};
    }
    // A 5-byte chunk at 12 has its body at 20 and its successor at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

}  // namespace ostrel
