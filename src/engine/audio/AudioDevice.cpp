#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/App.h"

namespace ostrel {

AudioDevice& AudioDevice::Get() {
  // Never destroyed: clips held in static storage may be released after it at exit.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

Audio::Backend AudioDevice::Decide(bool allowDevice) {
  if (backend_ != Audio::Backend::Undecided) return backend_;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool dummy = driver && std::strcmp(driver, "dummy") == 0;
  if (allowDevice && !dummy && !App::IsHeadless() && OpenDevice()) {
    backend_ = Audio::Backend::Device;
  } else {
    backend_ = Audio::Backend::Null;
  }
  return backend_;
}

bool AudioDevice::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  audioSubsystem_ = true;
  if (Mix_OpenAudio(AudioClip::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // The subsystem stays up until Shutdown: stopping it waits for its device-watching thread
    // to wake (up to a tenth of a second), which would hold up the start.
    Log::Info(std::string("audio: the sound device does not open (") + Mix_GetError() +
              "); playing silently");
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  allocated_ = Mix_AllocateChannels(16);
  freeChannels_.clear();
  for (int c = allocated_ - 1; c >= 0; --c) freeChannels_.push_back(c);
  Log::Info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device at " +
            std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels");
  return true;
}

void AudioDevice::Shutdown() {
  if (backend_ == Audio::Backend::Device) {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
  }
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioSubsystem_ = false;
  freeChannels_.clear();
  allocated_ = 0;
  backend_ = Audio::Backend::Undecided;
  ++generation_;
}

Mix_Chunk* AudioDevice::ChunkFor(AudioClip& clip) {
  if (!onDevice() || clip.pcm().empty()) return nullptr;
  if (auto found = chunks_.find(&clip); found != chunks_.end()) return found->second.chunk;
  const auto* pcm = reinterpret_cast<const uint8_t*>(clip.pcm().data());
  const size_t bytes = clip.pcm().size() * sizeof(int16_t);
  Uint8* data = const_cast<Uint8*>(pcm);
  size_t len = bytes;
  Chunk made;
  if (frequency_ != AudioClip::kRate || format_ != AUDIO_S16SYS || channels_ != 2) {
    if (!ConvertPcm(pcm, bytes, AUDIO_S16SYS, 2, AudioClip::kRate, format_, channels_, frequency_,
                    made.pcm)) {
      Log::Warn("audio: cannot convert '" + clip.name() + "' to the device's format");
      return nullptr;
    }
    data = made.pcm.data();
    len = made.pcm.size();
  }
  // The chunk points into the clip's own samples or the converted copy kept beside it; moving
  // the copy into the table keeps its buffer where it is.
  made.chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(len));
  if (!made.chunk) return nullptr;
  return chunks_.emplace(&clip, std::move(made)).first->second.chunk;
}

void AudioDevice::ReleaseChunk(const AudioClip& clip) {
  auto found = chunks_.find(&clip);
  if (found == chunks_.end()) return;
  Mix_FreeChunk(found->second.chunk);  // halts the channels playing it first
  chunks_.erase(found);
}

int AudioDevice::AcquireChannel() {
  if (!onDevice()) return -1;
  if (freeChannels_.empty()) {
    const int grown = Mix_AllocateChannels(allocated_ + 16);
    for (int c = grown - 1; c >= allocated_; --c) freeChannels_.push_back(c);
    allocated_ = grown;
  }
  if (freeChannels_.empty()) return -1;
  const int c = freeChannels_.back();
  freeChannels_.pop_back();
  return c;
}

void AudioDevice::ReleaseChannel(int channel) {
  if (backend_ != Audio::Backend::Device || channel < 0) return;
  Mix_HaltChannel(channel);
  freeChannels_.push_back(channel);
}

bool ConvertPcm(const uint8_t* src, size_t bytes, uint16_t srcFormat, int srcChannels, int srcRate,
                uint16_t dstFormat, int dstChannels, int dstRate, std::vector<uint8_t>& out) {
  // One conversion of the whole buffer: SDL's streaming converter holds back the last few
  // milliseconds of a resampled sound.
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, srcFormat, static_cast<Uint8>(srcChannels), srcRate, dstFormat,
                                       static_cast<Uint8>(dstChannels), dstRate);
  if (needed < 0 || bytes > static_cast<size_t>(INT32_MAX / std::max(cvt.len_mult, 1) / 2)) return false;
  if (needed == 0) {
    out.assign(src, src + bytes);
    return true;
  }
  cvt.len = static_cast<int>(bytes);
  out.assign(bytes * static_cast<size_t>(cvt.len_mult), 0);
  std::memcpy(out.data(), src, bytes);
  cvt.buf = out.data();
  if (SDL_ConvertAudio(&cvt) != 0) return false;
  out.resize(static_cast<size_t>(cvt.len_cvt));
  return true;
}

Audio::Backend Audio::Init(bool allowDevice) {
  return AudioDevice::Get().Decide(allowDevice);
}
Audio::Backend Audio::backend() {
  return AudioDevice::Get().backend();
}
void Audio::Shutdown() {
  AudioDevice::Get().Shutdown();
}

}  // namespace ostrel
