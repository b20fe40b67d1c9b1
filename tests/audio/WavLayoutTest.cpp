// WAV files in the mixer's own format are read without a decoder: where their samples lie, and
// that reading them so gives what SDL's decoder gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/WavLayout.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v);
  out += static_cast<char>(v >> 8);
}

struct WavSpec {
  uint16_t tag = 1, channels = 2;
  uint32_t rate = AudioClip::kRate;
  uint16_t blockAlign = 4, bits = 16;
  std::string before;         // whole chunks between the header and the format chunk
  std::string between;        // whole chunks between the format and the data chunk
  uint32_t frames = 3;        // frames of samples stored
  int64_t claimedBytes = -1;  // the data chunk's size field, when it lies
  bool dataFirst = false;
};

std::string Chunk(const char* id, std::string body) {
  std::string out(id, 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

std::string Wav(const WavSpec& w) {
  std::string fmt;
  Put16(fmt, w.tag);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  Put32(fmt, w.rate * w.blockAlign);
  Put16(fmt, w.blockAlign);
  Put16(fmt, w.bits);
  std::string samples;
  for (uint32_t i = 0; i < w.frames * 2; ++i) Put16(samples, static_cast<uint16_t>(1000 * i - 7000));
  std::string data("data", 4);
  Put32(data, static_cast<uint32_t>(w.claimedBytes >= 0 ? w.claimedBytes : samples.size()));
  data += samples;
  std::string body = "WAVE" + w.before;
  body += w.dataFirst ? data + Chunk("fmt ", fmt) : Chunk("fmt ", fmt) + w.between + data;
  std::string out("RIFF", 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

std::optional<WavLayout> Find(const std::string& file) {
  return FindMixerWav(reinterpret_cast<const uint8_t*>(file.data()), file.size(), file.size(),
                      AudioClip::kRate);
}

class WavClipTest : public WorldFixture {};

}  // namespace

TEST(WavLayout, FindsTheSamplesOfPlainMixerFormatFilesOnly) {
  struct Case {
    const char* what;
    WavSpec spec;
    size_t offset;  // 0: not read directly
  };
  const std::string oddList = Chunk("LIST", "INFOabc");  // 7 bytes and a pad byte
  const Case cases[] = {
      {"plain", {}, 44},
      {"a padded chunk before the samples", {.between = oddList}, 44 + oddList.size()},
      {"a chunk before the format", {.before = oddList}, 44 + oddList.size()},
      {"mono", {.channels = 1, .blockAlign = 2}, 0},
      {"8-bit", {.blockAlign = 2, .bits = 8}, 0},
      {"another rate", {.rate = 48000}, 0},
      {"not PCM", {.tag = 0xFFFE}, 0},
      {"samples cut short", {.claimedBytes = 400}, 0},
      {"half a frame", {.claimedBytes = 10}, 0},
      {"samples before the format", {.dataFirst = true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Wav(c.spec);
    const auto found = Find(file);
    if (!c.offset) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dataOffset, c.offset);
    EXPECT_EQ(found->dataBytes, 12u);
  }
  // A header read short of the data chunk is no answer; the general decoder takes the file.
  const std::string plain = Wav({});
  EXPECT_FALSE(
      FindMixerWav(reinterpret_cast<const uint8_t*>(plain.data()), 30, plain.size(), AudioClip::kRate));
}

// Clips of the game's sounds and of a file with a padded extra chunk: their length before any
// decoding and their samples equal what SDL's decoder reads from the same bytes.
TEST_F(WavClipTest, MixerFormatWavClipsMatchSdlsDecoding) {
  std::vector<std::string> paths;
  for (const char* name : {"click", "25", "perfect_5", "fx_tower_complete", "BGM01"})
    paths.push_back(Files::AssetsDir() + "/Sounds/" + name + ".wav");
  const std::string odd = dataDir() + "/odd.wav";
  ASSERT_TRUE(Files::WriteAtomic(odd, Wav({.between = Chunk("LIST", "INFOabc"), .frames = 1001})));
  paths.push_back(odd);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    const int64_t frames = clip->frames();  // from the header alone
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) << SDL_GetError();
    EXPECT_EQ(frames, static_cast<int64_t>(length / 4));
    ASSERT_EQ(clip->pcm().size() * 2, length);
    EXPECT_EQ(std::memcmp(clip->pcm().data(), buffer, length), 0);
    SDL_FreeWAV(buffer);
    EXPECT_EQ(clip->frames(), frames);
  }
}

}  // namespace ostrel::test
