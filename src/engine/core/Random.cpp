// The random stream, seeded for replays.
//
// The draws are written out here instead of taken from <random>'s distributions: those are free to
// differ between standard libraries (the desktop build's and the browser build's do), and a seed
// must give the same game everywhere. These are the draws the desktop build has always made.
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/App.h"

namespace ostrel {

namespace {
std::mt19937_64& Rng() {
  static std::mt19937_64 rng(12345);
  return rng;
}

// A whole number in [0, n) for n >= 1: the high half of a 128-bit product of a draw and n, with
// the draws whose low half falls under 2^64 mod n thrown away so each result is equally likely.
uint64_t Below(uint64_t n) {
  unsigned __int128 product = static_cast<unsigned __int128>(Rng()()) * n;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(Rng()()) * n;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

// A float in [0, 1): one 64-bit draw, rounded to a float and scaled by 2^-64.
float Canonical() {
  const float sum = static_cast<float>(Rng()());
  const float value = sum / 18446744073709551616.0f;
  return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Rng().seed(seed);
}
int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - 1 - a) + 1;
  return static_cast<int>(a + static_cast<int64_t>(Below(span)));
}
float Random::Range(float a, float b) {
  if (b <= a) return a;
  const float scaled = Canonical() * (b - a);
  return scaled + a;
}
float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace ostrel
