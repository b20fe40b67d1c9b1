#pragma once
// Decodes one video file on a worker thread of its own, a few frames ahead of playback, into RGBA.
// Frames carry times on a continuous timeline: a looping decoder starts the file again and
// carries on counting, so the player's clock never jumps back. Engine-internal.
// In the browser, the page's own video decoding does it: engine/web/WebVideoDecoder.h.
#ifdef __EMSCRIPTEN__
#include "engine/web/WebVideoDecoder.h"
#else
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel {

struct DecodeState;

class VideoDecoder {
 public:
  enum class Status { Opening, Ready, Failed };

  VideoDecoder(std::string path, bool looping);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  Status status() const { return status_.load(); }
  std::string error() const;
  // Valid once Ready.
  int width() const { return width_; }
  int height() const { return height_; }
  double duration() const { return duration_; }  // seconds of one pass

  // Switching looping on after the end of the file starts the next pass.
  void SetLooping(bool looping);
  // Moves to the newest decoded frame due at `time` (timeline seconds). True when that is a frame
  // not taken before; its pixels are swapped into `rgba` (whose old buffer is reused).
  bool TakeFrame(double time, std::vector<uint8_t>& rgba);
  // The whole file has been decoded without looping and every frame has been taken: playback is
  // over once the clock passes `endTime()`.
  bool ended() const;
  double endTime() const;

 private:
  struct Frame {
    double time = 0;
    std::vector<uint8_t> rgba;
  };
  void Run();
  bool DecodeFile(DecodeState& s);
  void Fail(std::string message);
  // Queues a converted frame, waiting while the queue is full; false when asked to stop.
  bool Push(double time, std::vector<uint8_t>&& rgba);
  std::vector<uint8_t> SpareBuffer();

  const std::string path_;
  std::atomic<bool> looping_;
  std::atomic<bool> stop_{false};
  std::atomic<Status> status_{Status::Opening};
  int width_ = 0;
  int height_ = 0;
  double duration_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Frame> queue_;
  std::vector<std::vector<uint8_t> > spare_;
  std::string error_;
  bool fileDone_ = false;  // reached the end without looping
  double endTime_ = 0;
  std::thread thread_;
};

}  // namespace ostrel

#endif  // __EMSCRIPTEN__
