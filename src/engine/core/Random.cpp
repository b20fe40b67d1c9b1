// The random stream, seeded for replays.
#include <random>

#include "platform/App.h"

namespace ostrel {

namespace {
std::mt19937_64& Rng() {
  static std::mt19937_64 rng(12345);
  return rng;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Rng().seed(seed);
}
int Random::Range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(Rng());
}
float Random::Range(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(Rng());
}
float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace ostrel
