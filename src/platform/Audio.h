#pragma once
// Audio clips and audio sources. Each source plays one clip on a mixer channel of its own, so two
// sources never share playback state. Without a sound device (headless runs, SDL's dummy driver,
// or no device that opens) everything plays silently on a null backend, where a source still
// reports playing for its clip's length in game time. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"

namespace ostrel {

// Decoded sound, kept as 16-bit stereo PCM at the mixer's rate. Shared by the sources playing it.
// A clip from a file is decoded when its samples are first needed (played on a device, pitched),
// so a program starts without decoding sounds it may never play.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kRate = 44100;

  // A WAV or an Ogg Vorbis file, told apart by its first bytes; null (with a warning) when missing
  // or unreadable.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // A package resource by path without extension: "Sounds/click" is assets/Sounds/click.wav, or
  // click.ogg where there is no WAV of that name.
  static std::shared_ptr<AudioClip> LoadResource(std::string_view name);
  // Interleaved 16-bit samples at any rate with 1 or 2 channels; null when malformed.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                const std::vector<int16_t>& samples);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& name() const { return name_; }
  double length() const { return static_cast<double>(frames()) / kRate; }  // seconds
  // Known from a WAV file's header without decoding it; other clips decode to answer.
  int64_t frames() const;
  const std::vector<int16_t>& pcm() const;
  // A new clip of the same name played `ratio` times as fast: higher and shorter; null if ratio <= 0.
  std::shared_ptr<AudioClip> Pitched(double ratio) const;

 private:
  AudioClip() = default;
  static std::shared_ptr<AudioClip> FromBytes(std::string name, const uint8_t* bytes, size_t size);
  static std::shared_ptr<AudioClip> FromWavBytes(std::string name, const uint8_t* bytes, size_t size);
  static std::shared_ptr<AudioClip> FromVorbisBytes(std::string name, const uint8_t* bytes, size_t size);

  static std::shared_ptr<AudioClip> Deferred(std::string name, int64_t frames,
                                             std::function<std::vector<int16_t>()> decode);

  std::string name_;
  mutable std::vector<int16_t> pcm_;  // interleaved stereo at kRate
  // Until the first use of the samples: what makes them, and their count when known (else -1).
  mutable std::function<std::vector<int16_t>()> decode_;
  int64_t knownFrames_ = -1;
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<AudioClip> clip, bool loop = false)
      : clip_(std::move(clip)), loop_(loop) {}
  ~AudioSource() override;

  std::string_view TypeName() const override { return "AudioSource"; }
  void Describe(FieldWriter& out) const override;
  void OnDisable() override { Stop(); }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  // Takes effect at the next Play (the mixer fixes a channel's loop count when it starts).
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts the clip from the beginning, also when it is already playing.
  void Play();
  void Stop();
  // True from Play until the clip ends (never, when looping) or Stop.
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;

 private:
  void ApplyVolume() const;

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playing_ = false;
  bool playingLoop_ = false;
  double startTime_ = 0;  // game time of the last Play
  int channel_ = -1;      // mixer channel, on a device
  uint64_t channelGeneration_ = 0;
};

struct Audio {
  enum class Backend { Undecided, Device, Null };
  // Chooses the backend now instead of at first use: a device is tried unless the app is headless,
  // SDL_AUDIODRIVER is "dummy", or `allowDevice` is false. Returns the backend in use.
  static Backend Init(bool allowDevice = true);
  static Backend backend();
  // Stops every source and closes the device; the next use chooses again.
  static void Shutdown();
};

}  // namespace ostrel
