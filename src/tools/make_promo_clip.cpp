// Generates a built-in promotional clip: a short animated mp4 of a tower being stacked on an island.
//
//   make_promo_clip OUTPUT.mp4 [VARIANT]
//
// VARIANT 0 is an evening scene, 1 a daytime harbour. The frames are drawn procedurally (2x2
// supersampled), converted to YUV 4:2:0 and encoded with H.264 (libx264) when the FFmpeg build has
// it, else MPEG-4 Part 2, in an mp4 container. Single-threaded encoding keeps the file identical
// from build to build.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both sizes must stay even, because 4:2:0 chroma is stored at half the width and half the height.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr int kFps = 30;
constexpr int kFrames = kFps * 4;
constexpr int kSuper = 2;
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, but Scale can push them higher; they are clamped only in Resolve.
struct Rgb {
  float r, g, b;
};
Rgb Lerp(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Unpacks 0xRRGGBB: 0xff8000 gives r = 1, g = 128/255, about 0.5, and b = 0.
Rgb Hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}
Rgb Scale(Rgb c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}

// A supersampled canvas in the clip's coordinates (0..kWidth, 0..kHeight, y down).
class Canvas {
 public:
  // px_ is sized from w_ and h_, which works because they are declared before it: 960 x 540
  // pixels, black at first.
  Canvas() : w_(kWidth * kSuper), h_(kHeight * kSuper), px_(static_cast<size_t>(w_ * h_)) {}

  // Overwrites instead of blending, so it has to be drawn before the shapes in its band. The lower
  // bound on the divisor avoids dividing by zero when y0 equals y1.
  void VerticalGradient(Rgb top, Rgb bottom, float y0, float y1) {
    for (int y = 0; y < h_; ++y) {
      // Centre of the row in clip units: row 0 lies at 0.25, row 1 at 0.75.
      const float fy = (y + 0.5f) / kSuper;
      if (fy < y0 || fy > y1) continue;
      const Rgb c = Lerp(top, bottom, (fy - y0) / std::max(1e-3f, y1 - y0));
      for (int x = 0; x < w_; ++x) px_[Index(x, y)] = c;
    }
  }
  // The pixel box is rounded outwards and clipped, then each pixel is tested by its centre. From x
  // 10.3 to 12.3 it visits columns 20 to 24, but column 20, centred at 10.25, is left out.
  void Rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 * kSuper)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1 * kSuper)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 * kSuper)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1 * kSuper)));
    for (int y = iy0; y < iy1; ++y) {
      const float fy = (y + 0.5f) / kSuper;
      if (fy < y0 || fy > y1) continue;
      for (int x = ix0; x < ix1; ++x) {
        const float fx = (x + 0.5f) / kSuper;
        if (fx < x0 || fx > x1) continue;
        Blend(x, y, c, alpha);
      }
    }
  }
  // Rotated rectangle about its centre.
  void RotRect(float cx, float cy, float hw, float hh, float angle, Rgb c, float alpha = 1) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Half the diagonal is the farthest a corner can reach, so the box covers the rectangle at any
    // angle.
    const float ext = std::sqrt(hw * hw + hh * hh);
    ForBox(cx - ext, cy - ext, cx + ext, cy + ext, [&](int x, int y, float fx, float fy) {
      const float dx = fx - cx, dy = fy - cy;
      // Turns the offset back by the angle, so the test is against an upright rectangle. At a
      // quarter turn, a point 10 below the centre gets u = 10, v = 0.
      const float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
      if (std::fabs(u) <= hw && std::fabs(v) <= hh) Blend(x, y, c, alpha);
    });
  }
  void Ellipse(float cx, float cy, float rx, float ry, Rgb c, float alpha = 1) {
    ForBox(cx - rx, cy - ry, cx + rx, cy + ry, [&](int x, int y, float fx, float fy) {
      // Dividing by the radii reduces the test to a unit circle; neither radius may be zero.
      const float dx = (fx - cx) / rx, dy = (fy - cy) / ry;
      if (dx * dx + dy * dy <= 1) Blend(x, y, c, alpha);
    });
  }
  // Soft glow: alpha falls off with distance.
  void Glow(float cx, float cy, float r, Rgb c, float alpha) {
    ForBox(cx - r, cy - r, cx + r, cy + r, [&](int x, int y, float fx, float fy) {
      const float d = std::hypot(fx - cx, fy - cy) / r;
      // The square makes the edge soft: halfway out, a quarter of the alpha is left, and at r
      // none.
      if (d < 1) Blend(x, y, c, alpha * (1 - d) * (1 - d));
    });
  }
  // A line is a thin rectangle centred on the midpoint and turned to the line's direction, so its
  // ends are square.
  void Line(float x0, float y0, float x1, float y1, float width, Rgb c, float alpha = 1) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    RotRect((x0 + x1) / 2, (y0 + y1) / 2, len / 2, width / 2, std::atan2(y1 - y0, x1 - x0), c, alpha);
  }
  // Two thin bars crossed at a right angle give four points, and the glow fills the middle; r is
  // half a bar's length.
  void Star(float cx, float cy, float r, float angle, Rgb c, float alpha) {
    for (int k = 0; k < 2; ++k)
      RotRect(cx, cy, r, r * 0.18f, angle + static_cast<float>(k * kPi / 2), c, alpha);
    Glow(cx, cy, r * 0.9f, c, alpha * 0.6f);
  }

  // Box-filters the supersampled pixels down to RGB24.
  void Resolve(std::vector<uint8_t>& rgb) const {
    rgb.resize(static_cast<size_t>(kWidth * kHeight * 3));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        Rgb s{0, 0, 0};
        for (int sy = 0; sy < kSuper; ++sy) {
          for (int sx = 0; sx < kSuper; ++sx) {
            const Rgb& p = px_[Index(x * kSuper + sx, y * kSuper + sy)];
            s.r += p.r;
            s.g += p.g;
            s.b += p.b;
          }
        }
        // Four subpixels are averaged, so an edge that covers two of them comes out as an even
        // mix.
        const float k = 1.0f / (kSuper * kSuper);
        uint8_t* o = &rgb[static_cast<size_t>((y * kWidth + x) * 3)];
        // Adding 0.5 before the cut to an integer rounds to nearest: 0.5 becomes 127.5 + 0.5 =
        // 128.
        o[0] = static_cast<uint8_t>(std::clamp(s.r * k, 0.0f, 1.0f) * 255.0f + 0.5f);
        o[1] = static_cast<uint8_t>(std::clamp(s.g * k, 0.0f, 1.0f) * 255.0f + 0.5f);
        o[2] = static_cast<uint8_t>(std::clamp(s.b * k, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    }
  }

 private:
  // Row by row, with no bounds check: callers clip their coordinates first.
  size_t Index(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
  void Blend(int x, int y, Rgb c, float a) {
    Rgb& p = px_[Index(x, y)];
    p = Lerp(p, c, std::clamp(a, 0.0f, 1.0f));
  }
  // Hands fn each pixel of the clipped box with its centre in clip units. Rounding outwards lets
  // in pixels just beyond the box, so fn makes the exact test. A box wholly off the canvas gives
  // an empty loop, which lets clouds and waves drift past the edges.
  template <class Fn>
  void ForBox(float x0, float y0, float x1, float y1, Fn&& fn) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 * kSuper)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1 * kSuper)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 * kSuper)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1 * kSuper)));
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) fn(x, y, (x + 0.5f) / kSuper, (y + 0.5f) / kSuper);
  }

  int w_, h_;
  std::vector<Rgb> px_;
};

struct Palette {
  Rgb skyTop, skyBottom, sea, seaLight, sand, grass, sun;
  std::array<Rgb, 4> floors;
  bool boat;
};

// Variants other than 1 get the evening colours. The values are matched by position, so they must
// follow the member order of Palette.
Palette PaletteFor(int variant) {
  if (variant == 1) {
    return {Hex(0x3f8fd8), Hex(0xbfe6f5),
            Hex(0x1f6fa8), Hex(0x8fd3f0),
            Hex(0xf0d9a0), Hex(0x5dbb63),
            Hex(0xfff6d0), {Hex(0x3f7fe0), Hex(0xe84a4a), Hex(0xf2c230), Hex(0x44b865)},
            true};
  }
  return {Hex(0x23245a), Hex(0xf7a26b),
          Hex(0x2b3f78), Hex(0xf3b07c),
          Hex(0xe9c48f), Hex(0x4e9b57),
          Hex(0xffe3a0), {Hex(0xe84a4a), Hex(0xf2c230), Hex(0x44b865), Hex(0x3f7fe0)},
          false};
}

// Four parabolas that start at 0 and meet at 1, since 7.5625 is 2.75 squared. The first reaches 1
// at t = 0.364; the rebounds then dip to 0.75, 0.9375 and 0.984375. Subtracting the middle of each
// arc puts its lowest point there.
float EaseOutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

void DrawFloor(Canvas& c, float cx, float top, float w, float h, Rgb color, float alpha) {
  c.Rect(cx - w / 2, top, cx + w / 2, top + h, color, alpha);
  c.Rect(cx - w / 2, top, cx + w / 2, top + 2.0f, Scale(color, 1.25f), alpha);  // lit edge
  const int windows = 4;
  for (int k = 0; k < windows; ++k) {
    // Centres each window in its quarter of the width: for w = 58 they sit at 21.75 and 7.25 on
    // either side of cx.
    const float wx = cx - w / 2 + w * (k + 0.5f) / windows;
    c.Rect(wx - 3.5f, top + h * 0.3f, wx + 3.5f, top + h * 0.75f, Hex(0xfff1b8), alpha * 0.9f);
  }
}

// The picture depends only on the frame number and the palette, with no state carried between
// frames. Later shapes cover earlier ones, so the order runs from the sky forward to the tower and
// its sparkles.
void DrawFrame(Canvas& c, int frame, const Palette& pal) {
  const float t = static_cast<float>(frame) / kFps;
  const float duration = static_cast<float>(kFrames) / kFps;
  const float horizon = kHeight * 0.68f;

  // Sky, sun and clouds.
  c.VerticalGradient(pal.skyTop, pal.skyBottom, 0, horizon);
  // With y pointing down, the sun climbs from 20 to nearly 38 above the horizon during the clip.
  const float sunY = horizon - 20 - 18 * t / duration;
  c.Glow(360, sunY, 70, pal.sun, 0.45f);
  c.Ellipse(360, sunY, 20, 20, pal.sun);
  for (int k = 0; k < 3; ++k) {
    // The wrap length exceeds the width by 120 and the result is shifted by -60, so a cloud jumps
    // back only when it is fully outside the picture.
    const float cx = std::fmod(60.0f + k * 170.0f + t * (10.0f + 4.0f * k), kWidth + 120.0f) - 60.0f;
    const float cy = 40.0f + 22.0f * k;
    const Rgb cloud = Lerp(pal.skyBottom, Hex(0xffffff), 0.6f);
    c.Ellipse(cx, cy, 34, 10, cloud, 0.85f);
    c.Ellipse(cx + 16, cy - 6, 20, 10, cloud, 0.85f);
    c.Ellipse(cx - 14, cy - 4, 16, 8, cloud, 0.85f);
  }

  // Sea with moving wave highlights.
  c.VerticalGradient(pal.sea, Scale(pal.sea, 0.7f), horizon, kHeight);
  for (int row = 0; row < 7; ++row) {
    const float y = horizon + 6 + row * 12.0f;
    for (int k = 0; k < 9; ++k) {
      // Lower rows drift faster, which suggests depth: row 0 moves 18 units a second, row 6 moves
      // 36.
      const float x = std::fmod(k * 60.0f + row * 23.0f + t * (18.0f + row * 3.0f), kWidth + 40.0f) - 20.0f;
      const float wobble = std::sin(t * 3.0f + k + row) * 3.0f;
      c.Rect(x + wobble, y, x + wobble + 16 + row * 1.5f, y + 1.6f, pal.seaLight, 0.5f);
    }
  }

  // Island.
  const float islandX = 200, islandY = horizon + 22;
  c.Ellipse(islandX, islandY + 6, 150, 26, Scale(pal.sea, 0.55f), 0.5f);
  c.Ellipse(islandX, islandY, 140, 24, pal.sand);
  c.Ellipse(islandX, islandY - 6, 112, 16, pal.grass);
  for (int k = 0; k < 3; ++k) {  // little trees
    const float tx = islandX - 90 + k * 30.0f;
    c.Rect(tx - 1.5f, islandY - 22, tx + 1.5f, islandY - 8, Hex(0x7a5230));
    c.Ellipse(tx, islandY - 24, 8, 9, Scale(pal.grass, 0.8f));
  }

  if (pal.boat) {
    const float bx = std::fmod(380.0f + t * 22.0f, kWidth + 60.0f) - 30.0f;
    const float by = horizon + 40 + std::sin(t * 4.0f) * 1.5f;
    c.Rect(bx - 18, by - 4, bx + 18, by + 3, Hex(0xf4f4f4));
    c.Rect(bx - 1, by - 30, bx + 1, by - 4, Hex(0x6b4a2a));
    c.RotRect(bx + 8, by - 17, 8, 11, 0.05f, Hex(0xffffff), 0.95f);
  }

  // The tower: a floor lands every 0.32 s; the crane swings the next one above.
  const float floorW = 58, floorH = 16, baseTop = islandY - 14;
  const float towerX = islandX + 20;
  // Each interval is 0.10 s of hanging and 0.22 s of falling. The ninth floor lands at 2.88 s,
  // which leaves about 1.1 s for the finale.
  const float interval = 0.32f, fall = 0.22f;
  // At t = 1.0 the quotient is 3.125, so three floors have landed and phase is 0.04 s into the
  // fourth interval.
  const int landed = std::min(9, static_cast<int>(t / interval));
  // The sway reaches full strength at six floors. Below, it is multiplied by k, so the bottom
  // floor stands still and higher ones lean further.
  const float sway = std::sin(t * 2.4f) * 0.8f * std::min(1.0f, landed / 6.0f);
  for (int k = 0; k < landed; ++k) {
    const float top = baseTop - (k + 1) * floorH;
    DrawFloor(c, towerX + sway * k * 0.5f, top, floorW - k * 1.2f, floorH,
              pal.floors[static_cast<size_t>(k % 4)], 1);
  }
  const float towerTop = baseTop - landed * floorH;
  const float phase = t - landed * interval;
  // Indexed like the floor it will become, so its colour, and likewise its width, stay the same
  // after landing.
  const Rgb nextColor = pal.floors[static_cast<size_t>(landed % 4)];
  if (landed < 9) {
    // The hook stays 70 above the tower but no higher than y = 18. With seven floors landed, 191.6
    // - 112 - 70 = 9.6 is raised to 18, which keeps the waiting floor in view.
    const float hookY = std::max(18.0f, towerTop - 70);
    const float swing = std::sin(t * 5.0f) * 26.0f;
    if (phase < interval - fall) {
      // Hanging from the crane.
      const float bx = towerX + swing;
      c.Line(towerX, 0, bx, hookY, 1.5f, Hex(0x333333));
      DrawFloor(c, bx, hookY, floorW - landed * 1.2f, floorH, nextColor, 1);
    } else {
      // Dropping onto the tower with a small bounce.
      const float p = (phase - (interval - fall)) / fall;
      // The fall ends at towerTop - floorH, the top edge this floor has once it counts as landed,
      // so there is no vertical jump.
      const float y = hookY + (towerTop - floorH - hookY) * EaseOutBounce(std::clamp(p, 0.0f, 1.0f));
      // The sine is frozen at the moment of release: the floor starts where the crane let go and
      // reaches the tower's centre line as 1 - p falls to zero.
      const float x = towerX + std::sin((landed * interval + interval - fall) * 5.0f) * 26.0f * (1 - p);
      DrawFloor(c, x, y, floorW - landed * 1.2f, floorH, nextColor, 1);
    }
  }
  // Sparkles where the last floor landed.
  if (landed > 0 && phase < 0.25f) {
    for (int k = 0; k < 6; ++k) {
      // Six directions 60 degrees apart; adding landed turns each burst differently.
      const float a = static_cast<float>(k * kPi / 3 + landed);
      const float d = 20 + 60 * phase;
      c.Star(towerX + std::cos(a) * d, towerTop + 4 + std::sin(a) * d * 0.5f, 4, a, Hex(0xfff3a8),
             1 - phase * 4);
    }
  }
  // Tower complete: a burst of stars and a warm flash.
  if (landed >= 9) {
    // p reaches 1 at 0.8 s after the last landing and stays there: the flash is gone, while the
    // stars remain at alpha 0.2 to the end.
    const float p = std::clamp((t - 9 * interval) / 0.8f, 0.0f, 1.0f);
    c.Glow(towerX, towerTop, 40 + 90 * p, Hex(0xfff0b0), 0.5f * (1 - p));
    for (int k = 0; k < 10; ++k) {
      const float a = static_cast<float>(k * kPi / 5);
      const float d = 15 + 110 * p;
      c.Star(towerX + std::cos(a) * d, towerTop + std::sin(a) * d * 0.6f, 5 + 2 * (k % 2), a + p * 3,
             Hex(0xffe066), 1 - p * 0.8f);
    }
  }
}

// Runs in the order the libraries need: open the encoder, describe the stream, write the header,
// then the packets and the trailer. True means the clip has been renamed to its final path.
bool Encode(const std::string& path, int variant) {
  const Palette pal = PaletteFor(variant);
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  const bool h264 = codec != nullptr;
  if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    std::fprintf(stderr, "make_promo_clip: no H.264 or MPEG-4 encoder in this FFmpeg\n");
    return false;
  }

  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0 || !fmt) return false;
  AVStream* stream = avformat_new_stream(fmt, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = kWidth;
  ctx->height = kHeight;
  // One tick per frame, so a frame's timestamp is simply its index.
  ctx->time_base = {1, kFps};
  ctx->framerate = {kFps, 1};
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second between keyframes, which keeps seeking quick.
  ctx->gop_size = kFps;
  ctx->max_b_frames = h264 ? 2 : 0;
  ctx->thread_count = 1;
  // Formats such as mp4 keep the codec headers once for the whole file. The encoder must know this
  // before it is opened.
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* opts = nullptr;
  // H.264 aims at constant quality through crf; the fallback encoder gets a bit rate instead.
  if (h264) {
    av_dict_set(&opts, "preset", "medium", 0);
    av_dict_set(&opts, "crf", "22", 0);
    av_dict_set(&opts, "profile", "main", 0);
  } else {
    ctx->bit_rate = 1'200'000;
  }
  if (avcodec_open2(ctx, codec, &opts) < 0) {
    std::fprintf(stderr, "make_promo_clip: cannot open the %s encoder\n", codec->name);
    av_dict_free(&opts);
    return false;
  }
  av_dict_free(&opts);
  // Copied only after opening, because opening the encoder produces the header data the stream
  // needs.
  avcodec_parameters_from_context(stream->codecpar, ctx);
  // Only a request: avformat_write_header may choose another time base, so drain rescales each
  // packet.
  stream->time_base = ctx->time_base;
  // Written to a temporary file and renamed, so an interrupted build never leaves half a clip.
  const std::string tmp = path + ".tmp.mp4";
  if (avio_open(&fmt->pb, tmp.c_str(), AVIO_FLAG_WRITE) < 0) {
    std::fprintf(stderr, "make_promo_clip: cannot write %s\n", tmp.c_str());
    return false;
  }
  AVDictionary* muxOpts = nullptr;
  // Keeps the muxing library's version string out of the file, so the output does not vary with
  // it.
  av_dict_set(&muxOpts, "fflags", "+bitexact", 0);
  if (avformat_write_header(fmt, &muxOpts) < 0) return false;
  av_dict_free(&muxOpts);

  // The size stays the same; only the colour format changes.
  SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                   SWS_BICUBIC, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = kWidth;
  frame->height = kHeight;
  av_frame_get_buffer(frame, 0);
  AVPacket* pkt = av_packet_alloc();
  std::vector<uint8_t> rgb;

  // Sends one picture, or null to flush, and writes the packets that are ready. The encoder may
  // hold pictures back to build B-frames, so a call can yield none. EAGAIN asks for more input and
  // EOF ends the flush; both count as success.
  auto drain = [&](AVFrame* in) {
    if (avcodec_send_frame(ctx, in) < 0) return false;
    while (true) {
      const int r = avcodec_receive_packet(ctx, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // If the muxer chose 1/15360, frame 3 at 1/30 becomes 3 x 512 = 1536.
      av_packet_rescale_ts(pkt, ctx->time_base, stream->time_base);
      pkt->stream_index = stream->index;
      // Takes over the packet's data and leaves pkt blank, ready for the next receive.
      if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
    }
  };

  bool ok = true;
  for (int i = 0; i < kFrames && ok; ++i) {
    Canvas canvas;
    DrawFrame(canvas, i, pal);
    canvas.Resolve(rgb);
    // The encoder may still refer to the previous picture's buffer; this gives the frame its own
    // before new pixels are written.
    av_frame_make_writable(frame);
    const uint8_t* src[1] = {rgb.data()};
    const int srcStride[1] = {kWidth * 3};
    sws_scale(sws, src, srcStride, 0, kHeight, frame->data, frame->linesize);
    frame->pts = i;
    ok = drain(frame);
  }
  // The flush comes before the trailer, or the pictures still held in the encoder would be lost.
  ok = ok && drain(nullptr);
  // The call stands before && ok, so the trailer is attempted even after a failed frame.
  ok = av_write_trailer(fmt) == 0 && ok;

  av_packet_free(&pkt);
  av_frame_free(&frame);
  sws_freeContext(sws);
  avcodec_free_context(&ctx);
  // Closed before the rename, so buffered data has reached the file by then.
  avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for a failed encode and 0 for a finished clip.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_promo_clip OUTPUT.mp4 [VARIANT]\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // An error here is not reported at once; a missing directory shows up when Encode opens its
  // temporary file.
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  // Text that is not a number becomes 0, the evening scene.
  const int variant = argc == 3 ? std::atoi(argv[2]) : 0;
  if (!Encode(out.string(), variant)) {
    std::fprintf(stderr, "make_promo_clip: encoding %s failed\n", out.c_str());
    return 1;
  }
  return 0;
}
