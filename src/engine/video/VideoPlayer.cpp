/*
 * Drives a decoder from the frame update and shows its frames in a target texture. Prepare creates
 * the decoder, OnUpdate polls it until it is ready or has failed, and from then on advances a
 * clock that picks the frame to show. That clock runs on across loops; only time() folds it into
 * one pass. Changing the source goes through Stop, which discards the decoder.
 */
#include <cmath>

#include "engine/video/VideoDecoder.h"
#include "platform/App.h"
#include "platform/Texture.h"
#include "platform/Video.h"

namespace ostrel {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(FieldWriter& out) const {
  out.Field("source", source_ == Source::Clip ? (clip_ ? Json(clip_->name()) : Json()) : Json(url_));
  out.Field("isPrepared", prepared_);
  out.Field("isPlaying", playing_);
  out.Field("isLooping", looping_);
  out.Field("time", time());
  out.Field("frameSerial", static_cast<double>(frameSerial_));
}

std::string VideoPlayer::SourcePath() const {
  if (source_ == Source::Clip) return clip_ ? clip_->path() : std::string();
  if (url_.rfind("file://", 0) == 0) return url_.substr(7);
  return url_;
}

void VideoPlayer::SetUrl(std::string path) {
  Stop();
  source_ = Source::Url;
  url_ = std::move(path);
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  Stop();
  source_ = Source::Clip;
  clip_ = std::move(clip);
}

void VideoPlayer::SetLooping(bool looping) {
  looping_ = looping;
  if (decoder_) decoder_->SetLooping(looping);
  // Counts the passes already behind the clock as seen, so switching looping on late does not
  // raise their loop points: a clock of 25 with a length of 10 gives 2.
  passesSeen_ = length_ > 0 ? static_cast<int64_t>(std::floor(clock_ / length_)) : 0;
}

void VideoPlayer::Prepare() {
  if (decoder_) return;  // preparing or prepared already
  // An empty or bad path fails inside the decoder and is reported like any unreadable file.
  decoder_ = std::make_unique<VideoDecoder>(SourcePath(), looping_);
  prepared_ = false;
  clock_ = 0;
  passesSeen_ = 0;
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!decoder_) Prepare();
  if (prepared_) {
    playing_ = true;
  } else {
    // Remembered until the decoder is ready, when OnUpdate starts playback.
    playRequested_ = true;
  }
}

void VideoPlayer::Pause() {
  playing_ = false;
  playRequested_ = false;
}

void VideoPlayer::Stop() {
  // The last picture stays in `frame_`, so a texture set after stopping still receives it.
  decoder_.reset();
  prepared_ = false;
  playing_ = false;
  playRequested_ = false;
  clock_ = 0;
  passesSeen_ = 0;
}

// At a clock of 25 and a length of 10 this gives 5 when looping and 10 otherwise. An unknown
// length leaves the clock as it is.
double VideoPlayer::time() const {
  if (length_ <= 0) return clock_;
  return looping_ ? std::fmod(clock_, length_) : std::min(clock_, length_);
}

double VideoPlayer::length() const {
  return prepared_ ? length_ : 0;
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture> texture) {
  targetTexture_ = std::move(texture);
  if (targetTexture_ && !frame_.empty()) targetTexture_->SetPixels(width_, height_, frame_);
}

void VideoPlayer::ShowFrame() {
  ++frameSerial_;
  if (targetTexture_) targetTexture_->SetPixels(width_, height_, frame_);
}

void VideoPlayer::RaiseLoopPoint() {
  const auto handlers = loopHandlers_;  // a handler may add handlers
  for (const auto& h : handlers) h(*this);
}

void VideoPlayer::OnUpdate() {
  if (decoder_ && !prepared_) {
    switch (decoder_->status()) {
      case VideoDecoder::Status::Opening:
        return;
      case VideoDecoder::Status::Failed: {
        const std::string error = decoder_->error();
        Log::Warn("video: cannot prepare '" + SourcePath() + "': " + error);
        // Dropped before the handlers run, so one of them may set another source and prepare
        // again.
        decoder_.reset();
        playRequested_ = false;
        const auto handlers = errorHandlers_;
        for (const auto& h : handlers) h(*this, error);
        return;
      }
      case VideoDecoder::Status::Ready: {
        prepared_ = true;
        width_ = decoder_->width();
        height_ = decoder_->height();
        length_ = decoder_->duration();
        // Shows the first picture even when playback was not requested.
        if (decoder_->TakeFrame(0, frame_)) ShowFrame();
        if (playRequested_) {
          // Settled before the handlers run, so a handler that pauses has the last word.
          playRequested_ = false;
          playing_ = true;
        }
        const auto handlers = preparedHandlers_;
        for (const auto& h : handlers) h(*this);
        return;  // the clock starts moving on the next frame
      }
    }
  }
  if (!playing_ || !decoder_) return;
  clock_ += Time::deltaTime();
  if (decoder_->TakeFrame(clock_, frame_)) ShowFrame();
  if (looping_ && length_ > 0) {
    const auto passes = static_cast<int64_t>(std::floor(clock_ / length_));
    while (passesSeen_ < passes) {
      ++passesSeen_;
      RaiseLoopPoint();
    }
  } else if (decoder_->ended() && clock_ + 1e-6 >= decoder_->endTime()) {
    // Cleared before the handlers run, so that what they do to the playing state is not
    // overwritten.
    playing_ = false;
    RaiseLoopPoint();
  }
}

}  // namespace ostrel
