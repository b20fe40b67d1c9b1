// Video through the browser: the file (from the in-memory file system) becomes a blob that a
// muted, inline <video> element plays. Each frame the element is moved to the player's clock:
// it plays while the clock moves, pauses while it stands, and seeks when the two drift apart by
// more than a few frames (a stall, a paused game, a new pass). The picture on show is drawn into
// a canvas of its own and read back. Not here: the file's sound (the desktop decoder shows only
// pictures too).
// The desktop build's source glob takes this folder too; only the web build compiles it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/video/VideoDecoder.h"

namespace ostrel {
namespace {

// clang-format off
EM_JS(int, ostrel_video_open, (const char* path, int looping), {
  var videos = Module["ostrelVideos"] || (Module["ostrelVideos"] = {next: 1, list: {}});
  var id = videos.next++;
  var v = {state: 0, error: "", url: "", shown: -1, element: document.createElement("video"),
           canvas: null, context: null};
  videos.list[id] = v;
  var file = UTF8ToString(path);
  var bytes;
  try {
    bytes = FS.readFile(file);
  } catch (e) {
    v.state = 2;
    v.error = "cannot read " + file;
    return id;
  }
  v.url = URL.createObjectURL(new Blob([bytes], {type: "video/mp4"}));
  var element = v.element;
  element.muted = true;
  element.playsInline = true;
  element.loop = !!looping;
  element.preload = "auto";
  element.addEventListener("loadeddata", function() {
    if (v.state !== 0) return;
    v.canvas = document.createElement("canvas");
    v.canvas.width = element.videoWidth;
    v.canvas.height = element.videoHeight;
    v.context = v.canvas.getContext("2d", {willReadFrequently: true});
    v.state = element.videoWidth > 0 && element.videoHeight > 0 ? 1 : 2;
    if (v.state === 2) v.error = "the video has no picture";
  });
  element.addEventListener("error", function() {
    var e = element.error;
    v.state = 2;
    v.error = "the browser cannot play it" + (e && e.message ? ": " + e.message : "");
  });
  element.src = v.url;
  return id;
});

EM_JS(void, ostrel_video_close, (int id), {
  var v = Module["ostrelVideos"].list[id];
  if (!v) return;
  v.element.pause();
  v.element.removeAttribute("src");
  v.element.load();
  if (v.url) URL.revokeObjectURL(v.url);
  delete Module["ostrelVideos"].list[id];
});

// 0 state (0 opening, 1 ready, 2 failed), 1 width, 2 height, 3 seconds of one pass.
EM_JS(double, ostrel_video_number, (int id, int which), {
  var v = Module["ostrelVideos"].list[id];
  if (which === 0) return v.state;
  if (which === 1) return v.element.videoWidth;
  if (which === 2) return v.element.videoHeight;
  var d = v.element.duration;
  return isFinite(d) ? d : 0;
});

EM_JS(int, ostrel_video_error_length, (int id), {
  return lengthBytesUTF8(Module["ostrelVideos"].list[id].error);
});

EM_JS(void, ostrel_video_copy_error, (int id, char* out, int size), {
  stringToUTF8(Module["ostrelVideos"].list[id].error, out, size);
});

EM_JS(void, ostrel_video_set_looping, (int id, int looping), {
  Module["ostrelVideos"].list[id].element.loop = !!looping;
});

// Follows the clock: `target` seconds into the pass, `moving` while the clock runs. True when the
// element shows a picture not taken yet.
EM_JS(int, ostrel_video_follow, (int id, double target, int moving), {
  var v = Module["ostrelVideos"].list[id];
  var element = v.element;
  if (Math.abs(element.currentTime - target) > 0.1 && !element.seeking) element.currentTime = target;
  if (moving && element.paused && !element.ended) element.play().catch(function() {});
  if (!moving && !element.paused) element.pause();
  return element.readyState >= 2 && element.currentTime !== v.shown ? 1 : 0;
});

EM_JS(void, ostrel_video_copy_frame, (int id, unsigned char* out), {
  var v = Module["ostrelVideos"].list[id];
  v.context.drawImage(v.element, 0, 0, v.canvas.width, v.canvas.height);
  var pixels = v.context.getImageData(0, 0, v.canvas.width, v.canvas.height).data;
  HEAPU8.set(pixels, out);
  v.shown = v.element.currentTime;
});
// clang-format on

}  // namespace

// The page's element by its id, and the clock as last seen.
struct VideoDecoder::Backend {
  int id = 0;
  bool looping = false;
  double lastTime = 0;  // the first frame is taken at 0 without starting playback
};

VideoDecoder::VideoDecoder(std::string path, bool looping)
    : backend_(new Backend{ostrel_video_open(path.c_str(), looping ? 1 : 0), looping}) {}

VideoDecoder::~VideoDecoder() {
  ostrel_video_close(backend_->id);
}

VideoDecoder::Status VideoDecoder::status() const {
  const int state = static_cast<int>(ostrel_video_number(backend_->id, 0));
  return state == 1 ? Status::Ready : state == 2 ? Status::Failed : Status::Opening;
}

std::string VideoDecoder::error() const {
  std::string out(static_cast<size_t>(ostrel_video_error_length(backend_->id)) + 1, '\0');
  ostrel_video_copy_error(backend_->id, out.data(), static_cast<int>(out.size()));
  out.pop_back();
  return out;
}

int VideoDecoder::width() const {
  return static_cast<int>(ostrel_video_number(backend_->id, 1));
}
int VideoDecoder::height() const {
  return static_cast<int>(ostrel_video_number(backend_->id, 2));
}
double VideoDecoder::duration() const {
  return ostrel_video_number(backend_->id, 3);
}

void VideoDecoder::SetLooping(bool looping) {
  backend_->looping = looping;
  ostrel_video_set_looping(backend_->id, looping ? 1 : 0);
}

bool VideoDecoder::TakeFrame(double time, std::vector<uint8_t>& rgba) {
  if (status() != Status::Ready) return false;
  const double length = duration();
  const double target = length <= 0         ? 0
                        : backend_->looping ? std::fmod(time, length)
                                            : std::min(time, length);
  const bool moving = time > backend_->lastTime && (backend_->looping || time < length);
  backend_->lastTime = time;
  if (!ostrel_video_follow(backend_->id, target, moving ? 1 : 0)) return false;
  rgba.resize(static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4);
  ostrel_video_copy_frame(backend_->id, rgba.data());
  return true;
}

double VideoDecoder::endTime() const {
  return duration();
}

bool VideoDecoder::ended() const {
  return !backend_->looping && status() == Status::Ready && duration() > 0;
}

}  // namespace ostrel

#endif  // __EMSCRIPTEN__
