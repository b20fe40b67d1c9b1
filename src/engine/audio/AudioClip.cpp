#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel {

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, const uint8_t* bytes, size_t size) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Log::Warn("audio: '" + name + "' is not a readable WAV file (" + SDL_GetError() + ")");
    return nullptr;
  }
  std::vector<uint8_t> pcm;
  const bool ok =
      ConvertPcm(buffer, length, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kRate, pcm);
  SDL_FreeWAV(buffer);
  if (!ok) {
    Log::Warn("audio: cannot convert '" + name + "' (" + SDL_GetError() + ")");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->pcm_.resize(pcm.size() / sizeof(int16_t));
  std::memcpy(clip->pcm_.data(), pcm.data(), clip->pcm_.size() * sizeof(int16_t));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromVorbisBytes(std::string name, const uint8_t* bytes, size_t size) {
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &rate, &output);
  if (frames < 0 || !output) {
    std::free(output);
    Log::Warn("audio: '" + name + "' is not a readable Ogg Vorbis file");
    return nullptr;
  }
  std::vector<int16_t> samples(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(output);
  return FromSamples(std::move(name), rate, channels, samples);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, const uint8_t* bytes, size_t size) {
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return FromVorbisBytes(std::move(name), bytes, size);
  return FromWavBytes(std::move(name), bytes, size);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    Log::Warn("audio: cannot read '" + std::string(path) + "'");
    return nullptr;
  }
  std::string name(path);
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return FromBytes(std::move(name), bytes->data(), bytes->size());
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view name) {
  const std::string base = Files::AssetsDir() + "/" + std::string(name);
  // The browser's resources carry the sounds compressed, under the same names.
  if (!Files::Exists(base + ".wav") && Files::Exists(base + ".ogg")) return Load(base + ".ogg");
  return Load(base + ".wav");
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  const std::vector<int16_t>& samples) {
  if (frequency <= 0 || channels < 1 || channels > 2 || samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Warn("audio: malformed samples for '" + name + "'");
    return nullptr;
  }
  std::vector<uint8_t> pcm;
  if (!ConvertPcm(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(int16_t),
                  AUDIO_S16SYS, channels, frequency, AUDIO_S16SYS, 2, kRate, pcm)) {
    Log::Warn("audio: cannot convert '" + name + "'");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->pcm_.resize(pcm.size() / sizeof(int16_t));
  std::memcpy(clip->pcm_.data(), pcm.data(), clip->pcm_.size() * sizeof(int16_t));
  return clip;
}

AudioClip::~AudioClip() {
  AudioDevice::Get().ReleaseChunk(*this);
}

}  // namespace ostrel
