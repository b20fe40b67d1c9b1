#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/App.h"

using namespace ostrel;

// The stream is the desktop standard library's: saved replays and the regression runs rely on it,
// and the browser build, whose library draws differently, must make the same draws from a seed.
TEST(Random, DrawsWhatTheDesktopLibraryDraws) {
  struct Ints {
    int a, b;
  } ints[] = {{0, 2}, {1, 5}, {6, 8}, {-5, 5}, {0, 1000000007}, {-2147483647, 2147483647}};
  struct Floats {
    float a, b;
  } floats[] = {{0, 1}, {-3.5f, 2.25f}, {100, 100.5f}};
  for (uint64_t seed : {7ull, 0xdeadbeefull}) {
    std::mt19937_64 reference(seed);
    Random::Seed(seed);
    for (int i = 0; i < 3000; ++i) {
      const Ints r = ints[i % std::size(ints)];
      ASSERT_EQ(Random::Range(r.a, r.b), std::uniform_int_distribution<int>(r.a, r.b - 1)(reference))
          << "seed " << seed << " draw " << i;
      const Floats f = floats[i % std::size(floats)];
      const float want = std::uniform_real_distribution<float>(f.a, f.b)(reference);
      const float got = Random::Range(f.a, f.b);
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(Random, EmptyRangesGiveTheirStart) {
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(4, 1), 4);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}
