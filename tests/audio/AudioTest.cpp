// Generated sounds, clips and sources on the null backend, and the mixer on SDL's disk driver.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/AppState.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// A sine tone of `seconds`, mono at 22050 Hz, so loading also resamples.
std::shared_ptr<AudioClip> Tone(double seconds, std::string name = "tone") {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  return AudioClip::FromSamples(std::move(name), 22050, 1, s);
}

struct Stats {
  double peak = 0;
  double maxStep = 0;  // largest jump between neighbouring samples of one channel
};

Stats Measure(const AudioClip& clip) {
  Stats st;
  const auto& p = clip.pcm();
  for (size_t i = 0; i < p.size(); ++i) {
    st.peak = std::max(st.peak, std::abs(p[i]) / 32768.0);
    if (i >= 2) st.maxStep = std::max(st.maxStep, std::abs(p[i] - p[i - 2]) / 32768.0);
  }
  return st;
}

// The package resources the sounds load from: the native build's WAVs and, where the build made
// them, the browser build's Ogg Vorbis copies under the same names.
struct SoundForm {
  const char* name;
  std::string assets;  // empty: the default package resources
};

std::vector<SoundForm> SoundForms() {
  std::vector<SoundForm> forms{{"wav", ""}};
#ifdef OSTREL_OGG_SOUNDS
  forms.push_back({"ogg", OSTREL_OGG_SOUNDS});
#endif
  return forms;
}

class AudioTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ASSERT_EQ(Audio::Init(), Audio::Backend::Null);  // tests are headless
  }
  void TearDown() override {
    Files::SetAssetsDir("");
    WorldFixture::TearDown();
  }
  SceneObject& Object() { return SceneObject::Create("Sounds"); }
};

TEST_F(AudioTest, GeneratedSoundsLoadWithSensibleLengthsAndLevels) {
  struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Expect table[] = {
      {"click", 0.03, 0.5},
      {"25", 0.15, 1.5},
      {"perfect_1", 0.3, 3},
      {"perfect_2", 0.3, 3},
      {"perfect_3", 0.3, 3},
      {"perfect_4", 0.3, 3},
      {"perfect_5", 0.3, 3},
      {"fx_tower_complete", 1.0, 6},
      {"fx_tower_placement", 0.2, 2},
      {"tower_discarded", 0.2, 2},
      {"level_up", 0.5, 4},
      {"city_view_zoom", 0.5, 3},
      {"BGM01", 20, 60},
      {"BGM02", 20, 60},
  };
  for (const SoundForm& form : SoundForms()) {
    Files::SetAssetsDir(form.assets);
    for (const Expect& e : table) {
      SCOPED_TRACE(std::string(form.name) + " " + e.name);
      const auto clip = AudioClip::LoadResource(std::string("Sounds/") + e.name);
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->name(), e.name);
      EXPECT_GE(clip->length(), e.minSeconds);
      EXPECT_LE(clip->length(), e.maxSeconds);
      const Stats st = Measure(*clip);
      EXPECT_GT(st.peak, 0.2);   // audible
      EXPECT_LT(st.peak, 0.99);  // not clipped
      // A sound must not start or end on a step: its first and last samples are near silence
      // (music excepted, whose ends meet each other instead).
      const auto& p = clip->pcm();
      if (e.minSeconds < 20) {
        EXPECT_LT(std::abs(p.front()) / 32768.0, 0.02);
        EXPECT_LT(std::abs(p.back()) / 32768.0, 0.02);
      }
    }
  }
}

TEST_F(AudioTest, MusicLoopsMeetWithoutAStep) {
  for (const SoundForm& form : SoundForms()) {
    Files::SetAssetsDir(form.assets);
    for (const char* name : {"BGM01", "BGM02"}) {
      SCOPED_TRACE(std::string(form.name) + " " + name);
      const auto clip = AudioClip::LoadResource(std::string("Sounds/") + name);
      ASSERT_TRUE(clip);
      const Stats st = Measure(*clip);
      const auto& p = clip->pcm();
      const size_t n = p.size();
      for (size_t ch = 0; ch < 2; ++ch) {
        // Wrapping from the last frame to the first is no bigger a jump than the music makes anyway.
        const double seam = std::abs(p[n - 2 + ch] - p[ch]) / 32768.0;
        EXPECT_LE(seam, st.maxStep);
        EXPECT_LT(seam, 0.1);
      }
      // The loop's two ends carry the same sound: similar loudness just before and after the seam.
      auto rms = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(p[i]) * p[i];
        return std::sqrt(sum / count);
      };
      const size_t window = 2 * AudioClip::kRate / 20;
      EXPECT_GT(rms(0, window), 300);
      EXPECT_GT(rms(n - window, window), 300);
    }
  }
}

// The browser's Ogg copies decode to the very frames of the WAVs they were encoded from, give or
// take the encoder's loss: same length (a music loop that grew or shrank would drift), same
// channels in the same order, and the difference well below the signal.
TEST_F(AudioTest, OggSoundsDecodeToTheirWavsFrames) {
#ifndef OSTREL_OGG_SOUNDS
  GTEST_SKIP() << "this build made no Ogg copies of the sounds (no oggenc)";
#else
  for (const char* name : {"click", "perfect_3", "fx_tower_complete", "level_up", "BGM01", "BGM02"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string("/Sounds/") + name;
    const auto wav = AudioClip::Load(Files::AssetsDir() + file + ".wav");
    const auto ogg = AudioClip::Load(std::string(OSTREL_OGG_SOUNDS) + file + ".ogg");
    ASSERT_TRUE(wav && ogg);
    EXPECT_EQ(ogg->name(), name);
    ASSERT_EQ(ogg->frames(), wav->frames());
    for (size_t ch = 0; ch < 2; ++ch) {
      double signal = 0, noise = 0;
      for (size_t i = ch; i < wav->pcm().size(); i += 2) {
        const double a = wav->pcm()[i], b = ogg->pcm()[i];
        signal += a * a;
        noise += (a - b) * (a - b);
      }
      EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 15) << "channel " << ch;  // dB
    }
  }
#endif
}

// A mono 16-bit WAV at 44100 Hz of `frames` of a tone.
std::string WavBytes(int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  auto tag = [&](const char* t) { out.append(t, 4); };
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  tag("RIFF"), u32(36 + data), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(1), u32(44100), u32(88200),
      u16(2), u16(16), tag("data"), u32(data);
  out.append(reinterpret_cast<const char*>(samples.data()), data);
  return out;
}

// A resource is the WAV of its name, else the Ogg of its name; the bytes, not the file's name,
// tell how to decode it.
TEST_F(AudioTest, ResourcesAreTheWavElseTheOggOfTheirName) {
  const std::string assets = MakeTempDir("audio-assets");
  ASSERT_TRUE(Files::MakeDirs(assets + "/Sounds"));
  struct Case {
    const char* name;
    std::string wav, ogg;  // the files' bytes, none when empty
    int64_t frames;
  };
  std::vector<Case> cases{{"wav_only", WavBytes(882), "", 882}, {"misnamed", "", WavBytes(1323), 1323}};
#ifdef OSTREL_OGG_SOUNDS
  const std::string clickOgg = std::string(OSTREL_OGG_SOUNDS) + "/Sounds/click.ogg";
  const auto click = Files::ReadText(clickOgg);
  const auto clickClip = AudioClip::Load(clickOgg);
  ASSERT_TRUE(click && clickClip);
  ASSERT_NE(clickClip->frames(), 441);
  cases.push_back({"both", WavBytes(441), *click, 441});
  cases.push_back({"ogg_only", "", *click, clickClip->frames()});
#endif
  for (const Case& c : cases) {
    for (const auto& [bytes, ext] : {std::pair{&c.wav, ".wav"}, std::pair{&c.ogg, ".ogg"}}) {
      if (!bytes->empty()) {
        ASSERT_TRUE(Files::WriteAtomic(assets + "/Sounds/" + c.name + ext, *bytes));
      }
    }
  }
  Files::SetAssetsDir(assets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = AudioClip::LoadResource(std::string("Sounds/") + c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->frames(), c.frames);
  }
}

// Energy of the left channel at `hz` over the first `seconds` (Goertzel).
double EnergyAt(const AudioClip& clip, double hz, double seconds) {
  const auto& p = clip.pcm();
  const size_t n = std::min(p.size() / 2, static_cast<size_t>(seconds * AudioClip::kRate));
  const double w = 2 * 3.14159265358979323846 * hz / AudioClip::kRate;
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double s0 = p[2 * i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST_F(AudioTest, PerfectChimesRiseInPitch) {
  const double roots[] = {1046.5, 1174.7, 1318.5, 1568.0, 1760.0};  // C6 D6 E6 G6 A6
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k + 1);
    const auto clip = AudioClip::LoadResource("Sounds/perfect_" + std::to_string(k + 1));
    ASSERT_TRUE(clip);
    int strongest = 0;
    for (int j = 1; j < 5; ++j)
      if (EnergyAt(*clip, roots[j], 0.3) > EnergyAt(*clip, roots[strongest], 0.3)) strongest = j;
    EXPECT_EQ(strongest, k);
  }
}

TEST_F(AudioTest, PitchedClipIsShorterAndSoundsHigherByItsRatio) {
  // 1000 Hz at the mixer's rate, so the pitched copy's note is easy to find.
  std::vector<int16_t> s(AudioClip::kRate);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979323846 * 1000 * i / AudioClip::kRate));
  const auto clip = AudioClip::FromSamples("chime", AudioClip::kRate, 1, s);
  ASSERT_TRUE(clip);
  for (double ratio : {0.5, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const auto up = clip->Pitched(ratio);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->name(), "chime");
    EXPECT_NEAR(static_cast<double>(up->frames()), clip->frames() / ratio, 1);
    EXPECT_GT(EnergyAt(*up, 1000 * ratio, 0.3), 50 * EnergyAt(*up, 1000, 0.3));
    EXPECT_NEAR(Measure(*up).peak, Measure(*clip).peak, 0.01);
  }
  EXPECT_EQ(clip->Pitched(0), nullptr);
  EXPECT_EQ(clip->Pitched(-1), nullptr);
}

TEST_F(AudioTest, NullBackendPlaysForTheClipLengthInGameTime) {
  auto& source = Object().AddComponent<AudioSource>(Tone(0.5));
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Step(29);  // 0.483 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29 / 60.0, 1e-4);
  Step(1);  // 0.5 s: over
  EXPECT_FALSE(source.isPlaying());

  source.Play();  // starts again from the beginning
  EXPECT_TRUE(source.isPlaying());
  Step(10);
  source.Play();  // restarts while playing
  EXPECT_NEAR(source.time(), 0, 1e-6);
  Step(29);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndSourcesAreIndependent) {
  SceneObject& o = Object();
  auto& music = o.AddComponent<AudioSource>(Tone(0.25, "music"), true);
  auto& effect = o.AddComponent<AudioSource>(Tone(0.25, "effect"));
  music.Play();
  effect.Play();
  Step(120);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_NEAR(music.time(), std::fmod(2.0, 0.25), 1e-3);

  effect.Play();
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());

  // A new clip stops the source; so does disabling it.
  music.Play();
  music.SetClip(Tone(1, "other"));
  EXPECT_FALSE(music.isPlaying());
  effect.SetEnabled(false);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(AudioTest, BadClipsLoadAsNullWithAWarning) {
  const std::string bad = dataDir() + "/bad.wav";
  ASSERT_TRUE(Files::WriteAtomic(bad, "RIFF....WAVEnot really"));
  const std::string badOgg = dataDir() + "/bad.ogg";
  ASSERT_TRUE(Files::WriteAtomic(badOgg, std::string("OggS\0\2", 6) + std::string(60, 'x')));
  Log::SetMuted(true);
  const int errors = Log::ErrorCount();
  EXPECT_EQ(AudioClip::Load(bad), nullptr);
  EXPECT_EQ(AudioClip::Load(badOgg), nullptr);
  EXPECT_EQ(AudioClip::Load(dataDir() + "/missing.wav"), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("odd", 22050, 2, {1, 2, 3}), nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 4);
  Log::SetMuted(false);
  // A source without a clip does nothing.
  auto& source = Object().AddComponent<AudioSource>();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

// The real mixer, on SDL's disk driver, which consumes audio at the device's pace. In a child
// process, since the backend is chosen once per process.
TEST_F(AudioTest, MixerChannelsOnADevice) {
  const std::string out = dataDir() + "/device.raw";
  EXPECT_EXIT(
      {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        Log::SetMuted(true);
        // The fixture chose silence while headless; a windowed start chooses the device.
        Audio::Shutdown();
        AppState::Get().headless = false;
        if (Audio::Init() != Audio::Backend::Device) std::_Exit(10);
        SceneObject& o = SceneObject::Create("Device");
        auto& once = o.AddComponent<AudioSource>(Tone(0.2));
        auto& loop = o.AddComponent<AudioSource>(Tone(0.2), true);
        once.Play();
        loop.Play();
        if (!once.isPlaying() || !loop.isPlaying()) std::_Exit(11);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        if (once.isPlaying()) std::_Exit(12);
        if (!loop.isPlaying()) std::_Exit(13);
        once.Play();
        if (!once.isPlaying()) std::_Exit(14);
        loop.Stop();
        if (loop.isPlaying()) std::_Exit(15);
        Audio::Shutdown();
        if (once.isPlaying()) std::_Exit(16);
        // The device really mixed the tone.
        const auto mixed = Files::ReadBytes(out);
        if (!mixed || mixed->size() < 4096) std::_Exit(17);
        int peak = 0;
        for (size_t i = 0; i + 1 < mixed->size(); i += 2)
          peak = std::max(peak, std::abs(static_cast<int16_t>((*mixed)[i] | ((*mixed)[i + 1] << 8))));
        std::_Exit(peak > 4000 ? 0 : 18);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ostrel::test
