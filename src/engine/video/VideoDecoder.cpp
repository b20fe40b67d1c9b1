/*
 * Runs FFmpeg on one worker thread per decoder and passes RGBA frames to the caller through a
 * short queue. Run opens the file, then DecodeFile reads, converts and pushes frames, sleeping
 * while the queue is full; TakeFrame removes what is due, recycles old pixel buffers and wakes the
 * worker. One mutex guards the queue, the spare buffers, the error text and the end state, and one
 * condition variable serves both of the worker's waits. Destruction sets the stop flag, wakes the
 * worker and joins it.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/LazyLibrary.h"
#include "platform/App.h"

namespace ostrel {
namespace {

// FFmpeg is opened by the first clip's decoder thread (see LazyLibrary.h).
// clang-format off
#define OSTREL_FFMPEG_FUNCTIONS(X)   \
  X(av_strerror)                     \
  X(av_log_set_callback)             \
  X(sws_freeContext)                 \
  X(av_frame_free)                   \
  X(av_packet_free)                  \
  X(avcodec_free_context)            \
  X(avformat_close_input)            \
  X(avformat_alloc_context)          \
  X(avformat_open_input)             \
  X(avformat_find_stream_info)       \
  X(av_find_best_stream)             \
  X(avcodec_find_decoder)            \
  X(avcodec_get_name)                \
  X(avcodec_alloc_context3)          \
  X(avcodec_parameters_to_context)   \
  X(avcodec_open2)                   \
  X(av_guess_frame_rate)             \
  X(av_packet_alloc)                 \
  X(av_frame_alloc)                  \
  X(sws_getCachedContext)            \
  X(sws_scale)                       \
  X(av_frame_unref)                  \
  X(avcodec_receive_frame)           \
  X(av_read_frame)                   \
  X(avcodec_send_packet)             \
  X(av_packet_unref)                 \
  X(av_seek_frame)                   \
  X(avcodec_flush_buffers)
// clang-format on
struct FfmpegApi {
  OSTREL_FFMPEG_FUNCTIONS(OSTREL_LAZY_FUNCTION)
};
const FfmpegApi* LoadFfmpeg() {
  // The major versions come from the headers compiled against, because the code below reads
  // FFmpeg's structs directly and their layout may change between major versions.
  return LoadLazyApi<FfmpegApi>(
      {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
       "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
       "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
       "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
      [](FfmpegApi& t, const auto& find) { OSTREL_FFMPEG_FUNCTIONS(OSTREL_LAZY_RESOLVE) });
}

// Only once LoadFfmpeg has succeeded.
const FfmpegApi& Ff() {
  return *LoadFfmpeg();
}

// Bounds the memory held ahead of playback: a 1920x1080 frame takes 1920 * 1080 * 4 = 8,294,400
// bytes, so a full queue holds about 33 MB.
constexpr size_t kQueueFrames = 4;
constexpr int kMaxSide = 8192;

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  Ff().av_strerror(code, buf, sizeof buf);
  return buf;
}

// FFmpeg calls this during blocking I/O; a non-zero result makes the open or read give up with an
// error.
int Interrupted(void* stopFlag) {
  return static_cast<std::atomic<bool>*>(stopFlag)->load() ? 1 : 0;
}

// FFmpeg's own diagnostics go to the development log; failures reach the player as errors.
void ForwardAvLog(void*, int level, const char* format, va_list args) {
  // FFmpeg's levels grow as messages get less severe, so this drops warnings and everything below
  // them.
  if (level > AV_LOG_ERROR || !Log::IsDevelopmentBuild()) return;
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  std::string text(line);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  Log::Dev("ffmpeg: " + text);
}

}  // namespace

// Lives on Run's stack and is touched by the worker alone, so it needs no lock. Its destructor
// frees whatever had been made at the time of any early return.
struct DecodeState {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  double frameDuration = 1.0 / 30;
  double loopBase = 0;     // timeline time at which the current pass started
  double lastInPass = -1;  // latest frame time within the current pass
  // The first timestamp of the current pass, subtracted from later ones so that each pass starts
  // at zero even if the file's timestamps do not.
  int64_t firstPts = AV_NOPTS_VALUE;
  int64_t framesInPass = 0;
  bool anyFrame = false;

  ~DecodeState() {
    if (!LoadFfmpeg()) return;  // nothing was made
    // These functions accept null contexts, so a partly built state is released the same way as a
    // complete one.
    Ff().sws_freeContext(sws);
    Ff().av_frame_free(&frame);
    Ff().av_packet_free(&packet);
    Ff().avcodec_free_context(&codec);
    Ff().avformat_close_input(&format);
  }
};

// The worker thread and what it shares with the main thread.
struct VideoDecoder::Backend {
  struct Frame {
    double time = 0;
    std::vector<uint8_t> rgba;
  };

  Backend(std::string path, bool looping);
  ~Backend();
  void SetLooping(bool looping);
  std::string error() const;
  bool TakeFrame(double time, std::vector<uint8_t>& rgba);
  bool ended() const;
  double endTime() const;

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
  // The worker writes the size and duration before it stores Ready in the atomic status, so a
  // caller that has seen Ready may read them without the lock.
  int width_ = 0;
  int height_ = 0;
  double duration_ = 0;

  // Guards the members below except the thread. The stop and looping flags are atomic for plain
  // reads, but are also changed under this mutex because waits depend on them.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Frame> queue_;
  // Pixel buffers handed back by TakeFrame, kept so that steady playback does not allocate one per
  // frame.
  std::vector<std::vector<uint8_t> > spare_;
  std::string error_;
  bool fileDone_ = false;  // reached the end without looping
  double endTime_ = 0;
  std::thread thread_;
};

VideoDecoder::VideoDecoder(std::string path, bool looping)
    : backend_(std::make_unique<Backend>(std::move(path), looping)) {}
VideoDecoder::~VideoDecoder() = default;
VideoDecoder::Status VideoDecoder::status() const {
  return backend_->status_.load();
}
std::string VideoDecoder::error() const {
  return backend_->error();
}
int VideoDecoder::width() const {
  return backend_->width_;
}
int VideoDecoder::height() const {
  return backend_->height_;
}
double VideoDecoder::duration() const {
  return backend_->duration_;
}
void VideoDecoder::SetLooping(bool looping) {
  backend_->SetLooping(looping);
}
bool VideoDecoder::TakeFrame(double time, std::vector<uint8_t>& rgba) {
  return backend_->TakeFrame(time, rgba);
}
bool VideoDecoder::ended() const {
  return backend_->ended();
}
double VideoDecoder::endTime() const {
  return backend_->endTime();
}

VideoDecoder::Backend::Backend(std::string path, bool looping) : path_(std::move(path)), looping_(looping) {
  // Started in the constructor body, when every member is initialized, since Run uses them at
  // once.
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::Backend::~Backend() {
  {
    // Under the lock, so the worker cannot miss the wake-up between its test and its wait.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The worker uses this object's members, so it must be gone before they are destroyed.
  if (thread_.joinable()) thread_.join();
}

void VideoDecoder::Backend::SetLooping(bool looping) {
  std::lock_guard<std::mutex> lock(mutex_);
  looping_ = looping;
  wake_.notify_all();
}

std::string VideoDecoder::Backend::error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

// Stores the message before the status, so whoever sees Failed also finds the reason.
void VideoDecoder::Backend::Fail(std::string message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(message);
  }
  status_ = Status::Failed;
}

std::vector<uint8_t> VideoDecoder::Backend::SpareBuffer() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return {};
  std::vector<uint8_t> b = std::move(spare_.back());
  spare_.pop_back();
  return b;
}

bool VideoDecoder::Backend::Push(double time, std::vector<uint8_t>&& rgba) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Also wakes on stop; otherwise a full queue that nobody empties any more would block the join
  // in the destructor for good.
  wake_.wait(lock, [&] { return stop_ || queue_.size() < kQueueFrames; });
  if (stop_) return false;
  queue_.push_back({time, std::move(rgba)});
  return true;
}

// Drops late frames instead of showing each: with frames at 0.00, 0.04 and 0.08 queued and a time
// of 0.05, the first two are removed, `rgba` ends up with the one at 0.04, and 0.08 stays. When
// nothing is due, `rgba` is left untouched.
bool VideoDecoder::Backend::TakeFrame(double time, std::vector<uint8_t>& rgba) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool got = false;
  // Small tolerance so a frame due exactly now is not held back by rounding of the clock.
  while (!queue_.empty() && queue_.front().time <= time + 1e-6) {
    // The buffer being replaced, whether the caller's old one or a frame skipped in this loop,
    // goes back to the worker. Empty ones are not worth keeping, and the cap limits idle memory.
    if (spare_.size() < kQueueFrames + 2 && rgba.capacity() > 0) spare_.push_back(std::move(rgba));
    rgba = std::move(queue_.front().rgba);
    queue_.pop_front();
    got = true;
  }
  if (got) wake_.notify_all();
  return got;
}

bool VideoDecoder::Backend::ended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fileDone_ && queue_.empty();
}

double VideoDecoder::Backend::endTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return endTime_;
}

void VideoDecoder::Backend::Run() {
  if (!LoadFfmpeg()) return Fail("FFmpeg's libraries cannot be loaded");
  static std::once_flag logOnce;
  // The log callback is global to the FFmpeg library, not per decoder, so one call covers all
  // players.
  std::call_once(logOnce, [] { Ff().av_log_set_callback(&ForwardAvLog); });
  DecodeState s;
  s.format = Ff().avformat_alloc_context();
  if (!s.format) return Fail("out of memory");
  // Lets the destructor abort a slow open or read.
  s.format->interrupt_callback.callback = &Interrupted;
  s.format->interrupt_callback.opaque = &stop_;
  // On failure this frees the context and nulls the pointer, so the state's destructor does not
  // free it twice.
  int r = Ff().avformat_open_input(&s.format, path_.c_str(), nullptr, nullptr);
  if (r < 0) return Fail("cannot open the file: " + AvError(r));
  r = Ff().avformat_find_stream_info(s.format, nullptr);
  if (r < 0) return Fail("cannot read the streams: " + AvError(r));
  s.stream = Ff().av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.stream < 0) return Fail("no video stream");
  AVStream* st = s.format->streams[s.stream];
  const AVCodec* decoder = Ff().avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) return Fail(std::string("no decoder for ") + Ff().avcodec_get_name(st->codecpar->codec_id));
  s.codec = Ff().avcodec_alloc_context3(decoder);
  if (!s.codec || Ff().avcodec_parameters_to_context(s.codec, st->codecpar) < 0)
    return Fail("cannot set up the decoder");
  s.codec->thread_count = 1;  // promotional clips are small; one thread per player is plenty
  r = Ff().avcodec_open2(s.codec, decoder, nullptr);
  if (r < 0) return Fail("cannot open the decoder: " + AvError(r));
  // Checked before any pixel buffer is sized from these values; at the limit one frame already
  // takes 8192 * 8192 * 4 = 268,435,456 bytes.
  if (s.codec->width <= 0 || s.codec->height <= 0 || s.codec->width > kMaxSide || s.codec->height > kMaxSide)
    return Fail("unusable frame size " + std::to_string(s.codec->width) + "x" +
                std::to_string(s.codec->height));
  width_ = s.codec->width;
  height_ = s.codec->height;
  s.timeBase = st->time_base;
  const AVRational rate = Ff().av_guess_frame_rate(s.format, st, nullptr);
  // A rate of 30000/1001 inverts to 1001/30000, about 0.0334 s. Without a usable rate the default
  // of 1/30 s stays.
  if (rate.num > 0 && rate.den > 0) s.frameDuration = av_q2d(av_inv_q(rate));
  // The stream's duration counts time base units: 900000 at 1/90000 is 10 s. The container's is
  // the fallback, in microseconds; with neither, the duration stays 0, which callers must take as
  // unknown.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    duration_ = static_cast<double>(st->duration) * av_q2d(st->time_base);
  else if (s.format->duration > 0)
    duration_ = static_cast<double>(s.format->duration) / AV_TIME_BASE;
  s.packet = Ff().av_packet_alloc();
  s.frame = Ff().av_frame_alloc();
  if (!s.packet || !s.frame) return Fail("out of memory");
  DecodeFile(s);
}

// Plays passes until it is told to stop, no frame can be decoded or the file cannot be rewound.
// Within a pass, packets go to the decoder and each resulting frame goes through `emit`.
bool VideoDecoder::Backend::DecodeFile(DecodeState& s) {
  AVStream* st = s.format->streams[s.stream];
  auto emit = [&]() -> bool {
    AVFrame* f = s.frame;
    int64_t pts = f->best_effort_timestamp;
    double rel;
    // Without a timestamp the time is worked out from the frame count: the sixth frame at 0.04 s
    // each lands at 5 * 0.04 = 0.2 s.
    if (pts == AV_NOPTS_VALUE) {
      rel = static_cast<double>(s.framesInPass) * s.frameDuration;
    } else {
      if (s.firstPts == AV_NOPTS_VALUE) s.firstPts = pts;
      // With a first timestamp of 9000 and a time base of 1/90000, a frame stamped 12600 is at
      // 3600 / 90000 = 0.04 s.
      rel = static_cast<double>(pts - s.firstPts) * av_q2d(s.timeBase);
    }
    ++s.framesInPass;
    s.lastInPass = std::max(s.lastInPass, rel);
    // Reuses the scaler until the frame's size or format changes. The output size stays fixed, so
    // a stream that changes resolution midway is scaled to the size callers were told.
    s.sws =
        Ff().sws_getCachedContext(s.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_,
                                  height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.sws) return true;  // an odd frame; skip it
    std::vector<uint8_t> rgba = SpareBuffer();
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {width_ * 4, 0, 0, 0};
    Ff().sws_scale(s.sws, f->data, f->linesize, 0, f->height, dst, stride);
    Ff().av_frame_unref(f);
    if (!Push(s.loopBase + rel, std::move(rgba))) return false;
    // Ready is announced only after the first frame is queued, so a caller that sees it can take a
    // picture right away.
    if (!s.anyFrame) {
      s.anyFrame = true;
      status_ = Status::Ready;
    }
    return true;
  };
  auto receiveAll = [&]() -> bool {
    // One packet may yield no frame or several, so this reads until the decoder wants more input
    // or is drained.
    while (Ff().avcodec_receive_frame(s.codec, s.frame) == 0)
      if (!emit()) return false;
    return true;
  };

  while (!stop_) {
    const int r = Ff().av_read_frame(s.format, s.packet);
    if (r >= 0) {
      if (s.packet->stream_index == s.stream) {
        // A damaged packet is skipped; the decoder recovers at the next key frame.
        Ff().avcodec_send_packet(s.codec, s.packet);
        Ff().av_packet_unref(s.packet);
        if (!receiveAll()) return false;
      } else {
        Ff().av_packet_unref(s.packet);
      }
      continue;
    }
    // A read aborted by the stop flag also returns an error and must not be taken for the end of
    // the file.
    if (stop_) return false;
    // End of the file, or a read error (a truncated file): play what was decoded.
    Ff().avcodec_send_packet(s.codec, nullptr);
    // The null packet puts the decoder into draining, which releases the frames it was holding
    // back for reordering.
    if (!receiveAll()) return false;
    if (!s.anyFrame) {
      Fail(r == AVERROR_EOF ? "no frame could be decoded" : "cannot read the file: " + AvError(r));
      return false;
    }
    // The last frame stays up for its own duration: last time 9.96 plus 0.04 gives a pass of 10 s.
    // If a later pass gave no frame, the lower bound still moves the timeline forward.
    const double passLength = std::max(s.lastInPass + s.frameDuration, s.frameDuration);
    if (!looping_) {
      std::unique_lock<std::mutex> lock(mutex_);
      fileDone_ = true;
      endTime_ = s.loopBase + passLength;
      wake_.notify_all();
      // The thread stays alive here with the file open, so that looping can still be switched on;
      // the wait releases the mutex meanwhile.
      wake_.wait(lock, [&] { return stop_ || looping_; });
      if (stop_) return false;
      fileDone_ = false;
    }
    // Start the next pass.
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    // If the file cannot be rewound, playback ends after this pass as if looping were off.
    if (Ff().av_seek_frame(s.format, s.stream, start, AVSEEK_FLAG_BACKWARD) < 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      fileDone_ = true;
      endTime_ = s.loopBase + passLength;
      return false;
    }
    // A drained decoder accepts no more packets until it is flushed.
    Ff().avcodec_flush_buffers(s.codec);
    // Shifts the next pass behind this one: with passes of 10 s, the frame at 0.04 in the third
    // pass is queued at 20.04.
    s.loopBase += passLength;
    s.lastInPass = -1;
    s.firstPts = AV_NOPTS_VALUE;
    s.framesInPass = 0;
  }
  return false;
}

}  // namespace ostrel
