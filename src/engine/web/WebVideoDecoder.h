#pragma once
// Decodes one video file with the browser's own decoding: the file's bytes play in a muted
// <video> element of the page, which follows the player's clock, and the frame on show is read
// back as RGBA. No threads: the browser decodes between frames. Engine-internal.
#include <cstdint>
#include <string>
#include <vector>

namespace ostrel {

class VideoDecoder {
 public:
  enum class Status { Opening, Ready, Failed };

  VideoDecoder(std::string path, bool looping);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  Status status() const;
  std::string error() const;
  // Valid once Ready.
  int width() const;
  int height() const;
  double duration() const;  // seconds of one pass

  void SetLooping(bool looping);
  // Moves the element to the frame due at `time` (timeline seconds, counting on across passes
  // when looping). True when that frame was not taken before; its pixels go into `rgba`.
  bool TakeFrame(double time, std::vector<uint8_t>& rgba);
  // Not looping, and the end of the file is known: playback is over once the clock passes
  // `endTime()`.
  bool ended() const;
  double endTime() const { return duration(); }

 private:
  int id_ = 0;
  bool looping_ = false;
  double lastTime_ = 0;  // the first frame is taken at 0 without starting playback
};

}  // namespace ostrel
