#pragma once
// The mixer behind audio clips and sources: SDL_mixer on a sound device, or the null backend when
// none opens. Engine-internal; main thread only.
#include <SDL_mixer.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace ostrel {

class AudioDevice {
 public:
  static AudioDevice& Get();

  // Decides the backend on first use.
  Audio::Backend Decide(bool allowDevice = true);
  Audio::Backend backend() const { return backend_; }
  bool onDevice() { return Decide() == Audio::Backend::Device; }
  // Bumped whenever a device closes, so channels of an earlier device read as stale.
  uint64_t generation() const { return generation_; }
  void Shutdown();

  // Device only: the clip's chunk in the device's format (made on first use), and channels.
  Mix_Chunk* ChunkFor(AudioClip& clip);
  void ReleaseChunk(const AudioClip& clip);
  int AcquireChannel();
  void ReleaseChannel(int channel);

 private:
  AudioDevice() = default;
  bool OpenDevice();

  Audio::Backend backend_ = Audio::Backend::Undecided;
  uint64_t generation_ = 1;
  int frequency_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
  int allocated_ = 0;
  bool audioSubsystem_ = false;  // started, and to be stopped at Shutdown
  std::vector<int> freeChannels_;
  // The mixer's chunk per clip played on this device, and the converted samples it points into
  // when the device runs another format. Emptied when the device closes.
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> pcm;
  };
  std::unordered_map<const AudioClip*, Chunk> chunks_;
};

// Converts PCM between formats; false when SDL refuses the formats.
bool ConvertPcm(const uint8_t* src, size_t bytes, uint16_t srcFormat, int srcChannels, int srcRate,
                uint16_t dstFormat, int dstChannels, int dstRate, std::vector<uint8_t>& out);

}  // namespace ostrel
