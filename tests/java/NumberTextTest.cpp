// Number text for the browser build, whose C++ library has no floating-point to_chars or
// from_chars: the searched shortest text must equal the desktop's to_chars digit for digit (call
// records and analytics lines carry it), and ReadDouble must take what from_chars takes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/java/NumberText.h"

namespace ostrel::java {
namespace ostrel::test {
namespace {

// std::to_chars writes no terminator, so the string is built from the start and the returned end.
// The longest shortest form of a double, such as -1.7976931348623157e+308, has 24 characters and
// fits easily.
template <class F>
std::string ToChars(F v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(NumberText, SearchedTextEqualsToCharsOnEdgesAndAcrossTheRange) {
  // Covers signed zero, both ends of the double range and the switch between notations. to_chars
  // takes the shorter form and prefers the fixed one on a tie: 0.001 stays as it is, but 1e-4
  // becomes 1e-04.
  const double doubles[] = {0.0,         -0.0,
                            1.0,         0.1,
                            2.5,         100.0,
                            1e15,        1e16,
                            1e17,        1e21,
                            1e22,        1e-5,
                            1e-4,        0.001,
                            123456789.0, 1.0 / 3,
                            5e-324,      1.7976931348623157e308,
                            -42.125,     0.3,
                            1e100,       9007199254740993.0};
  for (double v : doubles) EXPECT_EQ(SearchedText(v), ToChars(v)) << v;
  // Floats need their own search: 0.1f must give 0.1, not the 0.10000000149011612 of its double
  // value.
  const float floats[] = {0.0f,  1.0f,  0.1f,          0.2f,   1.5f,  16777216.0f,
                          1e10f, 1e-7f, 3.4028235e38f, 1e-45f, -7.25f};
  for (float v : floats) EXPECT_EQ(SearchedText(v), ToChars(v)) << v;

  // The fixed seed repeats the same values on every run, so a failure can be reproduced.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double d;
    // Copying raw bits reaches all exponents, which a range of values would not. Infinities and
    // NaNs also turn up and are skipped.
    std::memcpy(&d, &bits, sizeof d);
    float f;
    const uint32_t fbits = static_cast<uint32_t>(bits >> 11);
    std::memcpy(&f, &fbits, sizeof f);
    if (std::isfinite(d)) {
      ASSERT_EQ(SearchedText(d), ToChars(d)) << bits;
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(SearchedText(f), ToChars(f)) << fbits;
    }
    // Game-sized values: seconds, scores, positions.
    const double small = std::ldexp(static_cast<double>(bits % 100000), -static_cast<int>(bits % 17));
    // A whole number below 100000 divided by a power of two up to 2^16, for example 3 / 512 =
    // 0.005859375. It needs at most 17 significant bits, so the float below holds the same value.
    ASSERT_EQ(SearchedText(small), ToChars(small));
    ASSERT_EQ(SearchedText(static_cast<float>(small)), ToChars(static_cast<float>(small)));
  }
}

TEST(NumberText, StrtodReadingTakesWhatFromCharsTakes) {
  const char* texts[] = {"1",  "0.5", "2.25", "-3",   "1e3", "1E-2", ".5",   "5.",  "0",    "",
                         " 1", "+1",  "1 ",   "0x10", "1e",  "abc",  "1.5s", "--1", "1e999"};
  for (const char* text : texts) {
    const std::string_view t(text);
    double want = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), want);
    // The whole text must be used up: "1.5s" reads as 1.5 but leaves the s, and "0x10" stops after
    // the 0. "1e999" fails as out of range.
    const bool wanted = ec == std::errc() && end == t.data() + t.size();
    double got = 0;
    EXPECT_EQ(ReadDoubleWithStrtod(t, got), wanted) << '"' << text << '"';
    // The values are compared only on success, as from_chars leaves its output untouched on
    // failure.
    if (wanted) {
      EXPECT_EQ(got, want) << text;
    }
  }
}

}  // namespace
}  // namespace ostrel::test

}  // namespace ostrel::java
