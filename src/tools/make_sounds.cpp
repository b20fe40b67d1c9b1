// Generates the game's sound effects and music loops as 16-bit stereo WAV files.
//
//   make_sounds OUTPUT_DIR
//
// Everything is synthesised (FM and additive voices with envelopes, a Freeverb-style reverb and a
// ping-pong echo), deterministically, so every build produces the same files. The music loops are
// rendered on a circular timeline whose length is a whole number of bars in samples: note tails and
// the reverb and echo tails that run past the end wrap round to the start, so the signal is exactly
// periodic and the loop seam is as smooth as any other pair of neighbouring samples.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double MidiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Deterministic noise, so the hats and whooshes are the same in every build.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Stereo buffer. A circular buffer adds samples past its end at its start.
struct Track {
  std::vector<float> l, r;
  bool circular = false;
  explicit Track(size_t frames, bool circ = false) : l(frames, 0.0f), r(frames, 0.0f), circular(circ) {}
  size_t size() const { return l.size(); }
  void Add(int64_t i, float left, float right) {
    const int64_t n = static_cast<int64_t>(l.size());
    if (circular) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    l[static_cast<size_t>(i)] += left;
    r[static_cast<size_t>(i)] += right;
  }
};

// Equal-power pan, -1 left .. +1 right.
void PanGains(float pan, float& gl, float& gr) {
  const double a = (pan + 1.0) * 0.25 * kPi;
  gl = static_cast<float>(std::cos(a));
  gr = static_cast<float>(std::sin(a));
}

// Attack / exponential decay / release envelope. `hold` is how long the note is held; after it the
// level falls to zero over `release` seconds.
struct Env {
  double attack = 0.005, decay = 0.5, sustain = 0.0, hold = 1.0, release = 0.1;
  double operator()(double t) const {
    if (t < 0) return 0;
    double level;
    if (t < attack) {
      // Raised-cosine attack: no corner at the start of a note.
      level = 0.5 - 0.5 * std::cos(kPi * t / attack);
    } else {
      const double d = t - attack;
      level = sustain + (1.0 - sustain) * std::exp(-d / decay);
    }
    if (t > hold) {
      const double r = (t - hold) / release;
      if (r >= 1) return 0;
      level *= 0.5 + 0.5 * std::cos(kPi * r);
    }
    return level;
  }
  double length() const { return hold + release; }
};

using Voice = std::function<double(double t)>;  // mono sample at time t since the note's start

void Render(Track& track, double startSec, double lengthSec, float gain, float pan, const Voice& v) {
  float gl, gr;
  PanGains(pan, gl, gr);
  const int64_t start = static_cast<int64_t>(std::llround(startSec * kRate));
  const int64_t n = static_cast<int64_t>(lengthSec * kRate) + 1;
  // The window closes with a raised-cosine fade, so a voice cut at its end never steps.
  const int64_t fade = std::max<int64_t>(1, std::min<int64_t>(n / 3, kRate / 12));
  for (int64_t i = 0; i < n; ++i) {
    double s = v(static_cast<double>(i) / kRate) * gain;
    const int64_t left = n - 1 - i;
    if (left < fade) s *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(left) / static_cast<double>(fade));
    track.Add(start + i, static_cast<float>(s * gl), static_cast<float>(s * gr));
  }
}

// --- Instruments --------------------------------------------------------------------------------

// Electric piano: two FM pairs, a warm body (1:1) and a short bright tine (1:14).
double EPiano(double t, double f, double hold) {
  Env amp{0.004, 1.4, 0.0, hold, 0.25};
  const double e = amp(t);
  if (e <= 0) return 0;
  const double idx = 1.2 * std::exp(-t * 4.0) + 0.25;
  const double body = std::sin(kTwoPi * f * t + idx * std::sin(kTwoPi * f * t));
  const double tine = std::sin(kTwoPi * f * t + 0.9 * std::exp(-t * 30.0) * std::sin(kTwoPi * 14.0 * f * t));
  return e * (0.75 * body + 0.25 * tine * std::exp(-t * 6.0));
}

// Glockenspiel-like bell: inharmonic partials with their own decays.
double Glock(double t, double f, double decay = 1.2) {
  static constexpr std::array<double, 4> ratio{1.0, 2.76, 5.40, 8.93};
  static constexpr std::array<double, 4> amp{1.0, 0.35, 0.16, 0.07};
  double s = 0;
  for (size_t k = 0; k < ratio.size(); ++k) {
    const double pf = f * ratio[k];
    if (pf > 14000) break;
    s += amp[k] * std::exp(-t * (1.0 + 2.5 * static_cast<double>(k)) / decay) * std::sin(kTwoPi * pf * t);
  }
  const double attack = t < 0.002 ? 0.5 - 0.5 * std::cos(kPi * t / 0.002) : 1.0;
  return attack * s * 0.7;
}

// FM bell with a softer, rounder tone (2:1 with decaying index).
double FmBell(double t, double f, double decay = 1.5) {
  const double idx = 2.0 * std::exp(-t * 3.0);
  const double attack = t < 0.003 ? 0.5 - 0.5 * std::cos(kPi * t / 0.003) : 1.0;
  return attack * std::exp(-t / decay) * std::sin(kTwoPi * f * t + idx * std::sin(kTwoPi * 2.0 * f * t));
}

// Marimba: a bar's partials (1, 4, 10) decaying quickly, with a mallet click.
double Marimba(double t, double f) {
  const double attack = t < 0.0015 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0015) : 1.0;
  double s = std::exp(-t * 5.5) * std::sin(kTwoPi * f * t);
  s += 0.28 * std::exp(-t * 18.0) * std::sin(kTwoPi * 3.93 * f * t);
  if (f * 9.9 < 18000) s += 0.08 * std::exp(-t * 45.0) * std::sin(kTwoPi * 9.9 * f * t);
  return attack * s;
}

// Soft pad: three detuned voices of a gentle saw spectrum, slow attack and release.
double Pad(double t, double f, double hold) {
  Env amp{0.7, 10.0, 0.85, hold, 1.2};
  const double e = amp(t);
  if (e <= 0) return 0;
  static constexpr std::array<double, 3> detune{-0.006, 0.0, 0.0055};
  static const std::array<double, 7> weight = [] {
    std::array<double, 7> w{};
    for (int h = 1; h < 7; ++h) w[static_cast<size_t>(h)] = std::pow(static_cast<double>(h), -1.8);
    return w;
  }();
  double s = 0;
  for (double d : detune) {
    const double ff = f * (1.0 + d);
    for (int h = 1; h <= 6; ++h) {
      if (ff * h > 12000) break;
      s += std::sin(kTwoPi * ff * h * t + h * 0.7) * weight[static_cast<size_t>(h)];
    }
  }
  const double trem = 1.0 + 0.08 * std::sin(kTwoPi * 0.25 * t);
  return e * s * trem * 0.22;
}

// Round bass: sine with a little second and third harmonic, plucked.
double Bass(double t, double f, double hold) {
  Env amp{0.006, 0.35, 0.55, hold, 0.08};
  const double e = amp(t);
  if (e <= 0) return 0;
  const double ph = kTwoPi * f * t;
  const double bright = 0.35 * std::exp(-t * 8.0);
  return e * (std::sin(ph) + (0.25 + bright) * std::sin(2 * ph) + 0.08 * std::sin(3 * ph));
}

// Brass for the fanfare: harmonics that open up after the attack, slight vibrato.
double Brass(double t, double f, double hold) {
  Env amp{0.03, 0.6, 0.7, hold, 0.18};
  const double e = amp(t);
  if (e <= 0) return 0;
  const double bright = std::min(1.0, t / 0.08);
  const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
  double s = 0;
  for (int h = 1; h <= 10; ++h) {
    const double hf = f * h * vib;
    if (hf > 16000) break;
    const double a = std::pow(static_cast<double>(h), -1.1) * (h == 1 ? 1.0 : bright * std::exp(-0.12 * h));
    s += a * std::sin(kTwoPi * hf * t);
  }
  return e * s * 0.45;
}

// State-variable filter (Chamberlin), used for noise colouring.
struct Svf {
  double low = 0, band = 0;
  // Returns {low, band, high} for cutoff `fc` and damping `q` (0.1 sharp .. 1.4 soft).
  std::array<double, 3> Step(double in, double fc, double q) {
    const double f = 2.0 * std::sin(kPi * std::min(fc, kRate / 6.0) / kRate);
    const double high = in - low - q * band;
    band += f * high;
    low += f * band;
    return {low, band, high};
  }
};

// Kick: a sine falling from 150 Hz to 48 Hz, with a soft click.
Voice Kick(float vel) {
  return [vel, phase = 0.0, last = 0.0](double t) mutable {
    const double f = 48.0 + 102.0 * std::exp(-t * 28.0);
    phase += kTwoPi * f * (t - last);
    last = t;
    const double attack = t < 0.002 ? t / 0.002 : 1.0;
    const double body = std::exp(-t * 9.0) * std::sin(phase);
    const double click = std::exp(-t * 400.0) * std::sin(kTwoPi * 1200 * t) * 0.15;
    return vel * attack * (body + click);
  };
}

Voice Hat(float vel, uint32_t seed) {
  return [vel, n = Noise(seed), hp = Svf()](double t) mutable {
    const auto out = hp.Step(n.Next(), 8500, 0.5);
    const double attack = t < 0.001 ? t / 0.001 : 1.0;
    return vel * attack * std::exp(-t * 55.0) * out[2] * 0.5;
  };
}

Voice Clap(float vel, uint32_t seed) {
  return [vel, n = Noise(seed), bp = Svf()](double t) mutable {
    const auto out = bp.Step(n.Next(), 1600, 0.6);
    // Three quick bursts then a short tail, like hands.
    double e = std::exp(-t * 22.0);
    for (double b : {0.0, 0.011, 0.022}) {
      if (t >= b) e += 0.6 * std::exp(-(t - b) * 180.0);
    }
    const double attack = t < 0.001 ? t / 0.001 : 1.0;
    const double tone = 0.2 * std::exp(-t * 30.0) * std::sin(kTwoPi * 210 * t);
    return vel * attack * (e * out[1] * 0.9 + tone);
  };
}

// --- Effects processing -------------------------------------------------------------------------

// Freeverb-style reverb: eight damped feedback combs and four allpasses per channel.
class Reverb {
 public:
  Reverb(double roomSize, double damping) {
    static constexpr std::array<int, 8> combs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> allpasses{556, 441, 341, 225};
    constexpr int kSpread = 23;
    for (int c = 0; c < 2; ++c) {
      for (int len : combs) comb_[c].push_back(Comb(len + c * kSpread));
      for (int len : allpasses) allpass_[c].push_back(Allpass(len + c * kSpread));
    }
    feedback_ = 0.7 + 0.28 * roomSize;
    damp_ = damping * 0.4;
  }
  void Process(float inL, float inR, float& outL, float& outR) {
    const float in = (inL + inR) * 0.015f;
    float o[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
      for (Comb& cb : comb_[c])
        o[c] += cb.Process(in, static_cast<float>(feedback_), static_cast<float>(damp_));
      for (Allpass& ap : allpass_[c]) o[c] = ap.Process(o[c]);
    }
    outL = o[0];
    outR = o[1];
  }

 private:
  struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    explicit Comb(int n) : buf(static_cast<size_t>(n), 0.0f) {}
    float Process(float in, float fb, float damp) {
      const float out = buf[pos];
      store = out * (1 - damp) + store * damp;
      buf[pos] = in + store * fb;
      pos = (pos + 1) % buf.size();
      return out;
    }
  };
  struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    explicit Allpass(int n) : buf(static_cast<size_t>(n), 0.0f) {}
    float Process(float in) {
      const float b = buf[pos];
      buf[pos] = in + b * 0.5f;
      pos = (pos + 1) % buf.size();
      return b - in;
    }
  };
  std::array<std::vector<Comb>, 2> comb_;
  std::array<std::vector<Allpass>, 2> allpass_;
  double feedback_, damp_;
};

// Ping-pong echo: left repeats feed the right line and back.
class Echo {
 public:
  Echo(double delaySec, double feedback)
      : l_(static_cast<size_t>(delaySec * kRate), 0.0f),
        r_(l_.size(), 0.0f),
        fb_(static_cast<float>(feedback)) {}
  void Process(float inL, float inR, float& outL, float& outR) {
    const float dl = l_[pos_], dr = r_[pos_];
    l_[pos_] = (inL + inR) * 0.5f + dr * fb_;
    r_[pos_] = dl * fb_;
    pos_ = (pos_ + 1) % l_.size();
    outL = dl;
    outR = dr;
  }

 private:
  std::vector<float> l_, r_;
  size_t pos_ = 0;
  float fb_;
};

struct FxSettings {
  double reverbWet = 0.25, room = 0.7, damping = 0.5;
  double echoWet = 0.0, echoDelay = 0.25, echoFeedback = 0.3;
};

// Adds reverb and echo of `send` to `dry`. For a circular track the effects run over the loop twice
// and the second pass is kept, so their tails wrap round the seam as they would when looping.
void ApplyFx(Track& dry, const Track& send, const FxSettings& fx) {
  Reverb reverb(fx.room, fx.damping);
  Echo echo(fx.echoDelay, fx.echoFeedback);
  const size_t n = dry.size();
  const int passes = dry.circular ? 2 : 1;
  std::vector<float> outL(n), outR(n);
  for (int p = 0; p < passes; ++p) {
    for (size_t i = 0; i < n; ++i) {
      float el = 0, er = 0, rl, rr;
      if (fx.echoWet > 0) echo.Process(send.l[i], send.r[i], el, er);
      const float echoGain = static_cast<float>(fx.echoWet);
      reverb.Process(send.l[i] + el * echoGain, send.r[i] + er * echoGain, rl, rr);
      outL[i] = el * echoGain + rl * static_cast<float>(fx.reverbWet);
      outR[i] = er * echoGain + rr * static_cast<float>(fx.reverbWet);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    dry.l[i] += outL[i];
    dry.r[i] += outR[i];
  }
}

void Mix(Track& into, const Track& from, float gain = 1.0f) {
  for (size_t i = 0; i < into.size() && i < from.size(); ++i) {
    into.l[i] += from.l[i] * gain;
    into.r[i] += from.r[i] * gain;
  }
}

// Peak-normalises to `peak`, and for one-shot effects trims the silent tail and fades its last
// few milliseconds so the file never ends on a step.
void Finish(Track& t, float peak) {
  float m = 1e-9f;
  for (size_t i = 0; i < t.size(); ++i) m = std::max({m, std::fabs(t.l[i]), std::fabs(t.r[i])});
  const float g = peak / m;
  for (size_t i = 0; i < t.size(); ++i) {
    t.l[i] *= g;
    t.r[i] *= g;
  }
  if (t.circular) return;
  size_t end = t.size();
  const float floor = 0.0003f;  // about -70 dBFS
  while (end > 0 && std::fabs(t.l[end - 1]) < floor && std::fabs(t.r[end - 1]) < floor) --end;
  end = std::min(t.size(), end + kRate / 100);
  t.l.resize(end);
  t.r.resize(end);
  const size_t fade = std::min<size_t>(end, kRate / 200);
  for (size_t k = 0; k < fade; ++k) {
    const float w = 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * static_cast<float>(k) / fade);
    t.l[end - 1 - k] *= w;
    t.r[end - 1 - k] *= w;
  }
}

bool WriteWav(const std::filesystem::path& path, const Track& t) {
  const uint32_t frames = static_cast<uint32_t>(t.size());
  const uint32_t dataBytes = frames * 4;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i]));
  };
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  tag("data");
  u32(dataBytes);
  auto q = [](float s) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return static_cast<uint16_t>(static_cast<int16_t>(v));
  };
  for (size_t i = 0; i < t.size(); ++i) {
    u16(q(t.l[i]));
    u16(q(t.r[i]));
  }
  const std::filesystem::path tmp = path.string() + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok) return false;
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

// --- Effects ------------------------------------------------------------------------------------

Track MakeClick() {
  Track t(kRate / 4);
  Render(t, 0, 0.09, 0.8f, 0.0f, [phase = 0.0, last = 0.0](double x) mutable {
    const double f = 1150.0 + 350.0 * std::exp(-x * 160.0);
    phase += kTwoPi * f * (x - last);
    last = x;
    const double attack = x < 0.0008 ? 0.5 - 0.5 * std::cos(kPi * x / 0.0008) : 1.0;
    return attack * std::exp(-x * 70.0) * (std::sin(phase) + 0.2 * std::sin(2.0 * phase));
  });
  Render(t, 0, 0.02, 0.25f, 0.0f, [n = Noise(7), bp = Svf()](double x) mutable {
    const double attack = x < 0.0005 ? x / 0.0005 : 1.0;
    return attack * std::exp(-x * 500.0) * bp.Step(n.Next(), 3200, 0.7)[1];
  });
  Track send = t;
  ApplyFx(t, send, {0.08, 0.3, 0.6});
  Finish(t, 0.5f);
  return t;
}

// "25": a floor landing on the tower, a soft heavy thud with a wooden knock.
Track MakeLandingThud() {
  Track t(kRate);
  Render(t, 0, 0.5, 1.0f, 0.0f, [phase = 0.0, last = 0.0](double x) mutable {
    const double f = 50.0 + 70.0 * std::exp(-x * 22.0);
    phase += kTwoPi * f * (x - last);
    last = x;
    const double attack = x < 0.003 ? 0.5 - 0.5 * std::cos(kPi * x / 0.003) : 1.0;
    return attack * std::exp(-x * 11.0) * std::sin(phase);
  });
  // The knock carries the thud on small phone speakers, which cannot play the low body.
  Render(t, 0.001, 0.2, 0.6f, -0.1f, [](double x) {
    const double attack = x < 0.001 ? x / 0.001 : 1.0;
    const double f = 330.0;
    return attack * std::exp(-x * 38.0) *
           std::sin(kTwoPi * f * x + 1.4 * std::exp(-x * 50.0) * std::sin(kTwoPi * 1.41 * f * x));
  });
  Render(t, 0, 0.12, 0.6f, 0.1f, [n = Noise(25), lp = Svf()](double x) mutable {
    const double attack = x < 0.001 ? x / 0.001 : 1.0;
    return attack * std::exp(-x * 45.0) * lp.Step(n.Next(), 1400, 0.8)[0];
  });
  Track send = t;
  ApplyFx(t, send, {0.12, 0.45, 0.7});
  Finish(t, 0.85f);
  return t;
}

// Perfect landings climb a major pentatonic: each chime is a bright bell with its fifth and a
// sparkle an octave up, echoed.
Track MakePerfectChime(int step) {
  static constexpr std::array<int, 5> roots{84, 86, 88, 91, 93};  // C6 D6 E6 G6 A6
  const int root = roots[static_cast<size_t>(step)];
  Track t(kRate * 2);
  Render(t, 0.0, 1.4, 0.8f, -0.15f, [f = MidiHz(root)](double x) { return Glock(x, f, 1.1); });
  Render(t, 0.045, 1.2, 0.45f, 0.2f, [f = MidiHz(root + 7)](double x) { return FmBell(x, f, 0.8); });
  Render(t, 0.0, 1.2, 0.35f, 0.0f, [f = MidiHz(root - 12)](double x) { return FmBell(x, f, 0.6); });
  for (int k = 0; k <= step; ++k) {
    Render(t, 0.09 + 0.035 * k, 0.5, 0.12f, (k % 2 ? 0.5f : -0.5f),
           [f = MidiHz(root + 12 + (k % 2 ? 7 : 4))](double x) { return Glock(x, f, 0.35); });
  }
  Track send = t;
  ApplyFx(t, send, {0.3, 0.6, 0.4, 0.28, 0.16, 0.3});
  Finish(t, 0.7f);
  return t;
}

Track MakeTowerComplete() {
  Track t(static_cast<size_t>(kRate * 4.2));
  // Pickup triplet G4 C5 E5 then a held G5 over a C major brass chord.
  const std::array<std::pair<double, int>, 3> pickup{{{0.0, 67}, {0.13, 72}, {0.26, 76}}};
  for (auto [at, note] : pickup) {
    Render(t, at, 0.4, 0.55f, 0.1f, [f = MidiHz(note)](double x) { return Brass(x, f, 0.11); });
  }
  Render(t, 0.39, 2.0, 0.6f, 0.1f, [f = MidiHz(79)](double x) { return Brass(x, f, 1.5); });
  const std::array<int, 4> chord{60, 64, 67, 72};
  for (size_t k = 0; k < chord.size(); ++k) {
    const float pan = -0.4f + 0.27f * static_cast<float>(k);
    Render(t, 0.39, 2.0, 0.38f, pan, [f = MidiHz(chord[k])](double x) { return Brass(x, f, 1.5); });
  }
  // Timpani-ish thumps on C2 and G2.
  for (auto [at, note] : std::array<std::pair<double, int>, 3>{{{0.26, 43}, {0.39, 36}, {1.1, 36}}}) {
    Render(t, at, 1.0, 0.7f, 0.0f, [f = MidiHz(note)](double x) {
      const double attack = x < 0.004 ? x / 0.004 : 1.0;
      return attack * std::exp(-x * 4.0) *
             (std::sin(kTwoPi * f * x) + 0.3 * std::sin(kTwoPi * 1.5 * f * x) * std::exp(-x * 10));
    });
  }
  // Cymbal swell and glockenspiel sparkle on the held chord.
  Render(t, 0.39, 2.0, 0.06f, 0.0f, [n = Noise(99), hp = Svf()](double x) mutable {
    const double attack = x < 0.002 ? x / 0.002 : 1.0;
    return attack * std::exp(-x * 2.6) * hp.Step(n.Next(), 6000, 0.6)[2];
  });
  const std::array<int, 6> sparkle{84, 88, 91, 96, 91, 96};
  for (size_t k = 0; k < sparkle.size(); ++k) {
    Render(t, 0.5 + 0.07 * static_cast<double>(k), 1.0, 0.22f, (k % 2 ? 0.45f : -0.45f),
           [f = MidiHz(sparkle[k])](double x) { return Glock(x, f, 0.7); });
  }
  Track send = t;
  ApplyFx(t, send, {0.32, 0.75, 0.45, 0.12, 0.19, 0.25});
  Finish(t, 0.88f);
  return t;
}

Track MakePlacement() {
  Track t(kRate * 2);
  Render(t, 0, 0.3, 0.7f, 0.0f, [](double x) {
    const double attack = x < 0.002 ? x / 0.002 : 1.0;
    const double f = 90.0 + 60.0 * std::exp(-x * 30.0);
    return attack * std::exp(-x * 16.0) * std::sin(kTwoPi * f * x);
  });
  Render(t, 0.0, 0.8, 0.6f, -0.1f, [f = MidiHz(79)](double x) { return Marimba(x, f); });
  Render(t, 0.075, 0.9, 0.6f, 0.15f, [f = MidiHz(84)](double x) { return Marimba(x, f); });
  Render(t, 0.075, 0.9, 0.2f, 0.15f, [f = MidiHz(96)](double x) { return Glock(x, f, 0.4); });
  Track send = t;
  ApplyFx(t, send, {0.22, 0.55, 0.5});
  Finish(t, 0.75f);
  return t;
}

Track MakeDiscard() {
  Track t(kRate * 2);
  // A soft falling "bloop" with a puff of air.
  Render(t, 0, 0.35, 0.6f, 0.0f, [phase = 0.0, last = 0.0](double x) mutable {
    const double f = 170.0 + 430.0 * std::exp(-x * 9.0);
    phase += kTwoPi * f * (x - last);
    last = x;
    const double attack = x < 0.004 ? 0.5 - 0.5 * std::cos(kPi * x / 0.004) : 1.0;
    return attack * std::exp(-x * 9.0) * std::sin(phase + 0.3 * std::sin(2 * phase));
  });
  Render(t, 0, 0.3, 0.35f, 0.0f, [n = Noise(5), lp = Svf()](double x) mutable {
    const double e = x < 0.03 ? x / 0.03 : std::exp(-(x - 0.03) * 14.0);
    return e * lp.Step(n.Next(), 900, 1.0)[0];
  });
  const std::array<int, 3> notes{76, 72, 69};  // E5 C5 A4, a gentle minor fall
  for (size_t k = 0; k < notes.size(); ++k) {
    Render(t, 0.06 + 0.085 * static_cast<double>(k), 0.7, 0.45f, 0.2f - 0.2f * static_cast<float>(k),
           [f = MidiHz(notes[k])](double x) { return Marimba(x, f); });
  }
  Track send = t;
  ApplyFx(t, send, {0.2, 0.5, 0.55});
  Finish(t, 0.65f);
  return t;
}

Track MakeLevelUp() {
  Track t(kRate * 3);
  const std::array<int, 6> arp{72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
  for (size_t k = 0; k < arp.size(); ++k) {
    const double at = 0.065 * static_cast<double>(k);
    Render(t, at, 1.2, 0.45f, -0.5f + 0.2f * static_cast<float>(k),
           [f = MidiHz(arp[k])](double x) { return FmBell(x, f, 0.7); });
    Render(t, at, 0.8, 0.2f, 0.5f - 0.2f * static_cast<float>(k),
           [f = MidiHz(arp[k] + 12)](double x) { return Glock(x, f, 0.5); });
  }
  // Final shimmering C major chord.
  for (int note : {60, 64, 67, 72, 79}) {
    Render(t, 0.39, 1.8, 0.16f, (note % 2 ? 0.3f : -0.3f),
           [f = MidiHz(note)](double x) { return EPiano(x, f, 0.9); });
    Render(t, 0.39, 1.8, 0.05f, 0.0f, [f = MidiHz(note)](double x) { return Pad(x * 4.0, f, 3.6); });
  }
  Track send = t;
  ApplyFx(t, send, {0.3, 0.7, 0.4, 0.2, 0.13, 0.3});
  Finish(t, 0.75f);
  return t;
}

// Camera flight: band-passed noise sweeping up and down while it crosses from left to right.
Track MakeWhoosh() {
  const double len = 1.1;
  Track t(static_cast<size_t>(kRate * (len + 1.0)));
  Noise n(42);
  Svf fl, fr;
  for (int64_t i = 0; i < static_cast<int64_t>(len * kRate); ++i) {
    const double x = static_cast<double>(i) / kRate;
    const double p = x / len;  // 0..1
    const double shape = std::pow(std::sin(kPi * p), 2.0) * (1.0 - 0.3 * p);
    const double fc = 250.0 + 2600.0 * std::pow(std::sin(kPi * std::min(1.0, p * 1.15)), 1.5);
    const float src = n.Next();
    const double bl = fl.Step(src, fc, 0.55)[1];
    const double br = fr.Step(src, fc * 1.07, 0.55)[1];
    float gl, gr;
    PanGains(static_cast<float>(-0.7 + 1.4 * p), gl, gr);
    const double rumble = 0.25 * std::sin(kTwoPi * (55.0 + 25.0 * p) * x);
    t.Add(i, static_cast<float>(shape * (bl + rumble) * gl), static_cast<float>(shape * (br + rumble) * gr));
  }
  Track send = t;
  ApplyFx(t, send, {0.25, 0.6, 0.5});
  Finish(t, 0.6f);
  return t;
}

// --- Music --------------------------------------------------------------------------------------

struct Note {
  double beat;
  int midi;
  double beats;
  float vel;
};

// Small deterministic timing and velocity variation so the loops breathe.
double Humanize(uint32_t seed, double amount) {
  Noise n(seed);
  n.Next();
  return n.Next() * amount;
}

// BGM01: calm music for the city. 84 BPM, 8 bars of 4/4 in C major, about 22.9 s.
Track MakeCalmLoop() {
  constexpr int kBeat = kRate * 60 / 84;  // 31500 samples
  static_assert(kRate * 60 % 84 == 0);
  constexpr int kBars = 8;
  const double beat = static_cast<double>(kBeat) / kRate;
  const size_t frames = static_cast<size_t>(kBeat) * 4 * kBars;
  Track dry(frames, true), send(frames, true);

  struct Chord {
    std::array<int, 4> voicing;
    int bass;
  };
  // Fmaj7 | Em7 | Dm7 | Cmaj7 | Fmaj7 | Em7 | Dm7 G7sus | Cmaj9
  const std::array<Chord, 9> chords{{{{53, 57, 60, 64}, 41},
                                     {{52, 55, 59, 62}, 40},
                                     {{50, 53, 57, 60}, 38},
                                     {{48, 52, 55, 59}, 36},
                                     {{53, 57, 60, 64}, 41},
                                     {{52, 55, 59, 62}, 40},
                                     {{50, 53, 57, 60}, 38},
                                     {{48, 52, 55, 59}, 36},
                                     {{53, 55, 60, 62}, 43}}};
  auto chordAt = [&](int bar, int beatInBar) -> const Chord& {
    if (bar == 6 && beatInBar >= 2) return chords[8];
    if (bar == 7) return chords[7];
    return chords[static_cast<size_t>(bar)];
  };

  uint32_t seed = 1;
  for (int bar = 0; bar < kBars; ++bar) {
    for (int half = 0; half < 2; ++half) {
      const Chord& c = chordAt(bar, half * 2);
      const double start = (bar * 4 + half * 2) * beat;
      // Pad: one chord per half bar, overlapping into the next.
      for (size_t k = 0; k < 4; ++k) {
        const int note = (bar == 7 && k == 3) ? 62 : c.voicing[k];  // Cmaj9 colour
        const float pan = -0.45f + 0.3f * static_cast<float>(k);
        Render(dry, start, 2 * beat + 1.3, 0.11f, pan,
               [f = MidiHz(note), h = 2 * beat](double x) { return Pad(x, f, h); });
      }
      // Bass: root on the downbeat of each half bar, the second one a little softer.
      Render(dry, start + 0.01, 2 * beat + 0.2, half ? 0.22f : 0.3f, 0.0f,
             [f = MidiHz(c.bass), h = 1.8 * beat](double x) { return Bass(x, f, h); });
      // Electric piano arpeggio in eighths, an octave above the pad.
      static constexpr std::array<int, 4> pattern{0, 1, 2, 3};
      static constexpr std::array<int, 4> pattern2{2, 1, 3, 2};
      for (int e = 0; e < 4; ++e) {
        const auto& pat = (bar % 2 == 0) ? pattern : pattern2;
        const int note = c.voicing[static_cast<size_t>(pat[static_cast<size_t>(e)])] + 12;
        const double at = start + e * 0.5 * beat + Humanize(seed++, 0.006);
        const float vel = (e % 2 == 0 ? 0.16f : 0.11f) + static_cast<float>(Humanize(seed++, 0.02));
        const float pan = (e % 2 == 0) ? -0.3f : 0.3f;
        Render(dry, at, 2.2, vel, pan,
               [f = MidiHz(note), h = 0.6 * beat](double x) { return EPiano(x, f, h); });
        Render(send, at, 2.2, vel * 0.8f, pan,
               [f = MidiHz(note), h = 0.6 * beat](double x) { return EPiano(x, f, h); });
      }
    }
  }
  // Melody on a soft bell, in C major pentatonic with chord tones.
  const std::vector<Note> melody{
      {0, 76, 1, 1.0f},     {1, 81, 1, 0.9f},      {2, 79, 2, 0.95f},                           // bar 1
      {4, 76, 1.5, 1.0f},   {5.5, 74, 0.5, 0.8f},  {6, 79, 2, 0.9f},                            // bar 2
      {8, 77, 1, 0.95f},    {9, 81, 1, 0.9f},      {10, 84, 1.5, 1.0f}, {11.5, 81, 0.5, 0.8f},  // bar 3
      {12, 79, 3, 1.0f},    {15, 76, 1, 0.8f},                                                  // bar 4
      {16, 81, 1, 1.0f},    {17, 84, 1, 0.9f},     {18, 88, 1, 1.0f},   {19, 86, 1, 0.85f},     // bar 5
      {20, 83, 1.5, 0.95f}, {21.5, 79, 0.5, 0.8f}, {22, 76, 2, 0.9f},                           // bar 6
      {24, 74, 1, 0.9f},    {25, 77, 1, 0.85f},    {26, 79, 1, 0.95f},  {27, 84, 1, 0.9f},      // bar 7
      {28, 76, 2, 1.0f},    {30, 74, 1, 0.8f},     {31, 67, 1, 0.75f},                          // bar 8
  };
  for (const Note& n : melody) {
    const double at = n.beat * beat + Humanize(seed++, 0.004);
    const float vel = 0.2f * n.vel;
    Render(dry, at, 3.0, vel, 0.1f, [f = MidiHz(n.midi)](double x) { return FmBell(x, f, 1.6); });
    Render(dry, at, 2.0, vel * 0.25f, -0.1f,
           [f = MidiHz(n.midi + 12)](double x) { return Glock(x, f, 0.6); });
    Render(send, at, 3.0, vel * 1.2f, 0.1f, [f = MidiHz(n.midi)](double x) { return FmBell(x, f, 1.6); });
  }
  Mix(send, dry, 0.5f);
  ApplyFx(dry, send, {0.55, 0.82, 0.5, 0.22, 0.75 * beat, 0.35});
  Finish(dry, 0.8f);
  return dry;
}

// BGM02: lively music for stacking. 126 BPM, 12 bars of 4/4 in G major, about 22.9 s.
Track MakeLivelyLoop() {
  constexpr int kBeat = kRate * 60 / 126;  // 21000 samples
  static_assert(kRate * 60 % 126 == 0);
  constexpr int kBars = 12;
  const double beat = static_cast<double>(kBeat) / kRate;
  const size_t frames = static_cast<size_t>(kBeat) * 4 * kBars;
  Track dry(frames, true), send(frames, true);

  struct Chord {
    std::array<int, 4> voicing;
    int bass;
  };
  // G | D | Em | C, three times.
  const std::array<Chord, 4> chords{
      {{{55, 59, 62, 67}, 43}, {{54, 57, 62, 66}, 38}, {{55, 59, 64, 67}, 40}, {{55, 60, 64, 67}, 36}}};

  uint32_t seed = 100;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar % 4)];
    const int pass = bar / 4;
    const double barStart = bar * 4 * beat;
    // Drums.
    for (int b = 0; b < 4; ++b) {
      const double at = barStart + b * beat;
      if (b == 0 || b == 2) Render(dry, at, 0.5, 0.55f, 0.0f, Kick(1.0f));
      if (b == 1 || b == 3) {
        Render(dry, at, 0.4, 0.3f, 0.05f, Clap(1.0f, seed++));
        Render(send, at, 0.4, 0.25f, 0.05f, Clap(1.0f, seed++));
      }
      for (int e = 0; e < 2; ++e) {
        const float vel = e ? 0.16f : 0.08f;
        const double jitter = Humanize(seed++, 0.003);
        Render(dry, at + e * 0.5 * beat + jitter, 0.15, vel, 0.35f, Hat(1.0f, seed++));
      }
    }
    if (bar % 4 == 3) Render(dry, barStart + 3.5 * beat, 0.5, 0.4f, 0.0f, Kick(0.8f));
    if (bar == kBars - 1) {
      // A short clap fill that leads back into the top of the loop.
      for (int s = 0; s < 4; ++s) {
        Render(dry, barStart + (3.0 + 0.25 * s) * beat, 0.3, 0.12f + 0.04f * s, -0.1f, Clap(0.8f, seed++));
      }
    }
    // Bass: eighths with octave jumps.
    static constexpr std::array<int, 8> bassPattern{0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) {
      const double at = barStart + e * 0.5 * beat;
      const float vel = (e % 2 == 0) ? 0.34f : 0.26f;
      Render(dry, at, 0.5 * beat + 0.1, vel, 0.0f,
             [f = MidiHz(c.bass + bassPattern[static_cast<size_t>(e)]), h = 0.38 * beat](double x) {
               return Bass(x, f, h);
             });
    }
    // Marimba arpeggio in eighths.
    static constexpr std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 2, 3};
    for (int e = 0; e < 8; ++e) {
      const double at = barStart + e * 0.5 * beat + Humanize(seed++, 0.004);
      const int note = c.voicing[static_cast<size_t>(arp[static_cast<size_t>(e)])] + 12;
      const float vel = (e % 2 == 0 ? 0.2f : 0.15f) + static_cast<float>(Humanize(seed++, 0.02));
      const float pan = (e % 2 == 0) ? -0.35f : 0.35f;
      Render(dry, at, 1.0, vel, pan, [f = MidiHz(note)](double x) { return Marimba(x, f); });
      Render(send, at, 1.0, vel * 0.5f, pan, [f = MidiHz(note)](double x) { return Marimba(x, f); });
    }
    // Pad from the second pass on, to lift the loop.
    if (pass >= 1) {
      for (size_t k = 0; k < 4; ++k) {
        Render(dry, barStart, 4 * beat + 1.3, 0.06f, -0.45f + 0.3f * static_cast<float>(k),
               [f = MidiHz(c.voicing[k]), h = 4 * beat](double x) { return Pad(x, f, h); });
      }
    }
  }
  // Lead melody on passes two and three; the third adds a harmony a third below.
  const std::vector<Note> melody{
      {0, 74, 0.5, 0.9f},   {0.5, 79, 0.5, 0.85f}, {1, 83, 1, 1.0f},       {2, 81, 0.5, 0.85f},
      {2.5, 79, 0.5, 0.8f}, {3, 76, 1, 0.9f},      {4, 78, 1, 0.95f},      {5, 81, 1, 0.9f},
      {6, 86, 1.5, 1.0f},   {7.5, 81, 0.5, 0.8f},  {8, 83, 0.5, 0.95f},    {8.5, 79, 0.5, 0.85f},
      {9, 76, 1, 0.9f},     {10, 79, 0.5, 0.85f},  {10.5, 83, 0.5, 0.85f}, {11, 88, 1, 1.0f},
      {12, 86, 1.5, 1.0f},  {13.5, 83, 0.5, 0.8f}, {14, 79, 1, 0.9f},      {15, 81, 1, 0.85f},
  };
  // Diatonic third below in G major.
  auto thirdBelow = [](int midi) {
    static constexpr std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};  // semitones above G
    const int rel = ((midi - 67) % 12 + 12) % 12;
    int degree = 0;
    for (size_t k = 0; k < scale.size(); ++k)
      if (scale[k] == rel) degree = static_cast<int>(k);
    const int down = (degree + 5) % 7;
    int diff = rel - scale[static_cast<size_t>(down)];
    if (diff <= 0) diff += 12;
    return midi - diff;
  };
  for (int pass = 1; pass < 3; ++pass) {
    for (const Note& n : melody) {
      const double at = (pass * 16 + n.beat) * beat + Humanize(seed++, 0.003);
      const float vel = 0.24f * n.vel;
      Render(dry, at, 1.6, vel, 0.05f, [f = MidiHz(n.midi)](double x) { return FmBell(x, f, 0.7); });
      Render(dry, at, 1.0, vel * 0.3f, -0.15f,
             [f = MidiHz(n.midi + 12)](double x) { return Glock(x, f, 0.4); });
      Render(send, at, 1.6, vel, 0.05f, [f = MidiHz(n.midi)](double x) { return FmBell(x, f, 0.7); });
      if (pass == 2) {
        Render(dry, at, 1.6, vel * 0.45f, -0.3f,
               [f = MidiHz(thirdBelow(n.midi))](double x) { return FmBell(x, f, 0.7); });
      }
    }
  }
  ApplyFx(dry, send, {0.35, 0.7, 0.5, 0.2, 0.75 * beat, 0.3});
  Finish(dry, 0.82f);
  return dry;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  struct Item {
    std::string name;
    std::function<Track()> make;
  };
  std::vector<Item> items{
      {"click", MakeClick},
      {"25", MakeLandingThud},
      {"fx_tower_complete", MakeTowerComplete},
      {"fx_tower_placement", MakePlacement},
      {"tower_discarded", MakeDiscard},
      {"level_up", MakeLevelUp},
      {"city_view_zoom", MakeWhoosh},
      {"BGM01", MakeCalmLoop},
      {"BGM02", MakeLivelyLoop},
  };
  for (int k = 0; k < 5; ++k) {
    items.push_back({"perfect_" + std::to_string(k + 1), [k] { return MakePerfectChime(k); }});
  }
  for (const Item& item : items) {
    const Track t = item.make();
    const std::filesystem::path path = dir / (item.name + ".wav");
    if (!WriteWav(path, t)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
