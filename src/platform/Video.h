#pragma once
// Video playback: a player component decodes an mp4 file (a downloaded video or a clip packaged
// with the game) in the background and shows its frames as RGBA pixels, optionally written into a
// texture that an image draws. Preparation is asynchronous: ask to prepare (or to play), and the
// prepared notice follows on a later frame. Playback follows game time. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"

namespace ostrel {

class Texture;
class VideoDecoder;

// A video clip of the package assets (assets/StreamingAssets/<relative>), or any file.
class VideoClip {
 public:
  static std::shared_ptr<VideoClip> FromPackage(std::string_view relative);
  static std::shared_ptr<VideoClip> FromFile(std::string path);
  const std::string& name() const { return name_; }  // file name without folder and extension
  const std::string& path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
};

class VideoPlayer : public Component {
 public:
  enum class Source { Url, Clip };

  VideoPlayer();
  ~VideoPlayer() override;

  std::string_view TypeName() const override { return "VideoPlayer"; }
  void Describe(FieldWriter& out) const override;
  // Raises the notices and moves playback on with the frame time.
  void OnUpdate() override;
  // A disabled or deactivated player stops, like one told to.
  void OnDisable() override { Stop(); }

  // The source: a file path (a "file://" prefix is accepted) or a clip. Changing it stops the player.
  Source source() const { return source_; }
  void SetUrl(std::string path);
  const std::string& url() const { return url_; }
  void SetClip(std::shared_ptr<VideoClip> clip);
  const std::shared_ptr<VideoClip>& clip() const { return clip_; }

  bool isLooping() const { return looping_; }
  void SetLooping(bool looping);

  // Starts decoding the source; the prepared notice follows once the first frame is ready, or the
  // error notice (with a log line) when the source cannot be played.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Starts playback, preparing first when needed.
  void Play();
  void Pause();
  // Stops and releases the decoder; the next Play prepares again from the start.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && !playing_ && !playRequested_; }

  double time() const;    // seconds into the video (within the current pass when looping)
  double length() const;  // seconds; 0 until prepared
  int width() const { return width_; }
  int height() const { return height_; }

  // The frame on show: width * height RGBA pixels, rows from the top. `frameSerial()` counts the
  // frames shown since the player was created, so a consumer re-uploads only when it changed.
  const std::vector<uint8_t>& frame() const { return frame_; }
  uint64_t frameSerial() const { return frameSerial_; }
  // When set, every new frame is also written into this texture (resized to the video's size).
  void SetTargetTexture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& targetTexture() const { return targetTexture_; }

  // Notices, raised during the player's per-frame step.
  void AddPreparedHandler(std::function<void(VideoPlayer&)> handler) {
    preparedHandlers_.push_back(std::move(handler));
  }
  void AddErrorHandler(std::function<void(VideoPlayer&, const std::string&)> handler) {
    errorHandlers_.push_back(std::move(handler));
  }
  // At the end of each pass: when a looping player starts over, or a non-looping one stops.
  void AddLoopPointHandler(std::function<void(VideoPlayer&)> handler) {
    loopHandlers_.push_back(std::move(handler));
  }

 private:
  std::string SourcePath() const;
  void ShowFrame();
  void RaiseLoopPoint();

  Source source_ = Source::Url;
  std::string url_;
  std::shared_ptr<VideoClip> clip_;
  bool looping_ = false;
  std::unique_ptr<VideoDecoder> decoder_;
  bool prepared_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  double clock_ = 0;  // timeline seconds since the start of the first pass
  int64_t passesSeen_ = 0;
  double length_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> frame_;
  uint64_t frameSerial_ = 0;
  std::shared_ptr<Texture> targetTexture_;
  std::vector<std::function<void(VideoPlayer&)>> preparedHandlers_;
  std::vector<std::function<void(VideoPlayer&, const std::string&)>> errorHandlers_;
  std::vector<std::function<void(VideoPlayer&)>> loopHandlers_;
};

}  // namespace ostrel
