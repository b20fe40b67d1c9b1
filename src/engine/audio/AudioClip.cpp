/*
 * Turns sound files and raw samples into clips of 16-bit stereo at kRate, the form the mixer
 * takes. Load picks the route: a WAV already in that form is only probed and an Ogg Vorbis file
 * only has its headers checked, and both become deferred clips whose samples arrive at the first
 * pcm() call. Other input is decoded at once, with a warning and a null clip on failure. A
 * deferred clip that fails later stays valid but empty.
 */
#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavLayout.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel {

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, const uint8_t* bytes, size_t size) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The 1 hands the stream to SDL, which closes it whether or not the load succeeds, so rw is not
  // freed here.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Log::Warn("audio: '" + name + "' is not a readable WAV file (" + SDL_GetError() + ")");
    return nullptr;
  }
  std::vector<uint8_t> pcm;
  const bool ok =
      ConvertPcm(buffer, length, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kRate, pcm);
  // Freed before the result is looked at, so that both outcomes release SDL's buffer; pcm holds
  // its own copy.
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

// Decodes at the stream's own rate and channel count and leaves the conversion to FromSamples,
// which also turns away more than two channels.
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
  // The decoder counts frames per channel: 1000 stereo frames are 2000 values.
  std::vector<int16_t> samples(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(output);
  return FromSamples(std::move(name), rate, channels, samples);
}

// Anything without the Ogg mark, input under four bytes included, goes to the WAV reader, which
// does the rejecting.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, const uint8_t* bytes, size_t size) {
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return FromVorbisBytes(std::move(name), bytes, size);
  return FromWavBytes(std::move(name), bytes, size);
}

namespace {
// Drops the folders and the last extension: "a/b/click.wav" gives "click". A leading dot is kept,
// so ".wav" does not become an empty name.
std::string ClipName(std::string_view path) {
  std::string name(path);
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// unique_ptr calls this only for a non-null handle, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The samples' place when the file at `path` is a WAV in the mixer's format.
std::optional<WavLayout> ProbeMixerWav(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"));
  struct stat st {};
  if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // A WAV whose data header lies beyond these bytes is not recognised and takes the general
  // decoder.
  uint8_t head[4096];
  const size_t got = std::fread(head, 1, sizeof head, f.get());
  return FindMixerWav(head, got, static_cast<uint64_t>(st.st_size), AudioClip::kRate);
}

// Opens the file anew when the samples are needed. If it has gone or shrunk since the probe, the
// result is empty rather than partly filled.
std::vector<int16_t> ReadMixerSamples(const std::string& path, WavLayout layout) {
  std::vector<int16_t> samples(layout.dataBytes / sizeof(int16_t));
  File f(std::fopen(path.c_str(), "rb"));
  if (!f || std::fseek(f.get(), static_cast<long>(layout.dataOffset), SEEK_SET) != 0 ||
      std::fread(samples.data(), 1, layout.dataBytes, f.get()) != layout.dataBytes) {
    Log::Warn("audio: cannot read the samples of '" + path + "'; it plays silently");
    return {};
  }
  return samples;
}
}  // namespace

// Makes a clip without samples. A negative `frames` means that only decoding can tell the length.
std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int64_t frames,
                                               std::function<std::vector<int16_t>()> decode) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->knownFrames_ = frames;
  clip->decode_ = std::move(decode);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  const std::string file(path);
  // Stored as the mixer plays it: only the header now.
  if (auto layout = ProbeMixerWav(file))
    return Deferred(ClipName(path), static_cast<int64_t>(layout->dataBytes / 4),
                    [file, at = *layout] { return ReadMixerSamples(file, at); });
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    Log::Warn("audio: cannot read '" + file + "'");
    return nullptr;
  }
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) {
    // Its headers checked now, its (slow) decoding when first needed.
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &error, nullptr);
    if (!v) return FromVorbisBytes(ClipName(path), bytes->data(), bytes->size());  // warns, null
    stb_vorbis_close(v);
    std::string name = ClipName(path);
    // The closure owns the compressed bytes, since nothing else keeps them until decoding. The -1
    // makes frames() decode when asked for the length.
    return Deferred(name, -1, [name, bytes = std::move(*bytes)] {
      auto decoded = FromVorbisBytes(name, bytes.data(), bytes.size());
      return decoded ? std::move(decoded->pcm_) : std::vector<int16_t>{};
    });
  }
  return FromBytes(ClipName(path), bytes->data(), bytes->size());
}

// A known length is answered without decoding. Once decoded, the real samples count, so a failed
// deferred read then reports 0.
int64_t AudioClip::frames() const {
  if (decode_ && knownFrames_ >= 0) return knownFrames_;
  return static_cast<int64_t>(pcm().size() / 2);
}

// Runs the pending decode once: exchange empties decode_ before the call, and the closure goes
// with its captured bytes afterwards. An empty result is kept too, so a failed read is not tried
// again.
const std::vector<int16_t>& AudioClip::pcm() const {
  if (decode_) pcm_ = std::exchange(decode_, nullptr)();
  return pcm_;
}

// The .wav wins when both exist, and is also the path tried when neither does.
std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view name) {
  const std::string base = Files::AssetsDir() + "/" + std::string(name);
  // The browser's resources carry the sounds compressed, under the same names.
  if (!Files::Exists(base + ".wav") && Files::Exists(base + ".ogg")) return Load(base + ".ogg");
  return Load(base + ".wav");
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  const std::vector<int16_t>& samples) {
  // Samples are interleaved, so the count must divide by the channels: 5 values cannot be stereo.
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

// The device's chunk may point straight into pcm_, so it must go before the samples do. A clip
// that has no chunk is ignored there.
AudioClip::~AudioClip() {
  AudioDevice::Get().ReleaseChunk(*this);
}

}  // namespace ostrel
