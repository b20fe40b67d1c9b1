/*
 * Plays one clip at a time on a mixer channel, or only keeps time when there is no sound device. A
 * channel is acquired at Play and kept for later plays until the source is destroyed. Its number
 * counts only while channelGeneration_ matches the device's, because closing the device makes it
 * stale. On a device the mixer says whether the sound still runs; otherwise the start time and the
 * clip's length do.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "platform/App.h"

namespace ostrel {
namespace {
// Same tolerance as timed waits: a clip of N seconds ends on the frame at which N seconds passed.
constexpr double kEndTolerance = 1e-4;
}  // namespace

AudioSource::~AudioSource() {
  AudioDevice& device = AudioDevice::Get();
  if (channel_ >= 0 && channelGeneration_ == device.generation()) device.ReleaseChannel(channel_);
}

void AudioSource::Describe(FieldWriter& out) const {
  out.Field("clip", clip_ ? Json(clip_->name()) : Json());
  out.Field("loop", loop_);
  out.Field("volume", volume_);
  out.Field("mute", mute_);
  out.Field("isPlaying", isPlaying());
}

// Setting the same clip again leaves it playing; a different one stops playback and waits for
// Play.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() const {
  AudioDevice& device = AudioDevice::Get();
  if (channel_ >= 0 && channelGeneration_ == device.generation())
    Mix_Volume(channel_, mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSource::Play() {
  if (!clip_) return;
  playing_ = true;
  // The loop setting this run started with; isPlaying and time go by it, not by loop_.
  playingLoop_ = loop_;
  startTime_ = Time::time();
  AudioDevice& device = AudioDevice::Get();
  if (!device.onDevice()) return;
  if (channel_ < 0 || channelGeneration_ != device.generation()) {
    channel_ = device.AcquireChannel();
    channelGeneration_ = device.generation();
  }
  // Decodes a deferred clip if need be, so a clip's first Play can cost far more than later ones.
  Mix_Chunk* chunk = device.ChunkFor(*clip_);
  if (channel_ < 0 || !chunk) return;
  ApplyVolume();
  // Playing on a busy channel halts it first, so Play always restarts from the beginning.
  Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0);
}

void AudioSource::Stop() {
  playing_ = false;
  AudioDevice& device = AudioDevice::Get();
  if (channel_ >= 0 && channelGeneration_ == device.generation()) Mix_HaltChannel(channel_);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  const AudioDevice& device = AudioDevice::Get();
  // Device generations start at 1, so 0 stands for a source that has not asked for a channel.
  if (channelGeneration_ != 0 && channelGeneration_ != device.generation())
    return false;  // its device closed
  if (device.backend() == Audio::Backend::Device && channel_ >= 0) return Mix_Playing(channel_) != 0;
  if (playingLoop_) return true;
  return Time::time() - startTime_ + kEndTolerance < clip_->length();
}

// A looping clip of 3 seconds started 7 seconds ago is at 1; without looping the time stops at the
// length.
double AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = Time::time() - startTime_;
  const double len = clip_->length();
  return playingLoop_ && len > 0 ? std::fmod(elapsed, len) : std::min(elapsed, len);
}

}  // namespace ostrel
