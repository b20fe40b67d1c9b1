#pragma once
// Decodes one video file, a few frames ahead of playback, into RGBA. Frames carry times on a
// continuous timeline: a looping decoder starts the file again and carries on counting, so the
// player's clock never jumps back. Engine-internal. The decoding is the backend's: on the desktop
// a worker thread of its own with FFmpeg (VideoDecoder.cpp), in the browser the page's own video
// decoding (engine/web/WebVideoDecoder.cpp).
#include <cstdint>
#include <memory>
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

  // Switching looping on after the end of the file starts the next pass.
  void SetLooping(bool looping);
  // Moves to the newest decoded frame due at `time` (timeline seconds). True when that is a frame
  // not taken before; its pixels go into `rgba` (whose old buffer is reused).
  bool TakeFrame(double time, std::vector<uint8_t>& rgba);
  // The whole file has been decoded without looping and every frame has been taken: playback is
  // over once the clock passes `endTime()`.
  bool ended() const;
  double endTime() const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace ostrel
