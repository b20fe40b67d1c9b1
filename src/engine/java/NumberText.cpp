/*
 * Converts floats and doubles to their shortest round-trip text and reads doubles back. The
 * desktop path uses the standard to_chars and from_chars; the Emscripten path searches printf's
 * digits for the fewest that read back equal, and parses with strtod. Both variants of that second
 * path are callable on every platform, so their results can be compared with the standard ones.
 */
#include "engine/java/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ostrel::java {
namespace {

template <class F>
F ReadBack(const char* text) {
  // A float is read with strtof, since going through double would round twice and could give a
  // neighbouring float.
  if constexpr (sizeof(F) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// Finite values only.
template <class F>
std::string Searched(F v) {
  // 9 significant digits always identify a float and 17 a double, so the last pass needs no
  // read-back.
  constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
  char buf[64];
  std::string digits;
  int exponent = 0;
  for (int n = 1; n <= kMaxDigits; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(v));
    if (n < kMaxDigits && ReadBack<F>(buf) != v) continue;
    const char* p = buf + (buf[0] == '-');
    // Splits the text into digits and exponent: "1.2345e+03" becomes "12345" and 3, later laid out
    // as "1234.5".
    for (; *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1);
    break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string sign = std::signbit(v) ? "-" : "";
  if (digits == "0") return sign + "0";

  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += buf;

  std::string fixed;
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    // Digits "125" with exponent -3 get two zeros after the point: "0.00125".
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number: every digit of it, as long as the shortest digits padded with zeros and
    // nearer the value (to_chars chooses the nearer of texts of equal length).
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(v)));
    // Huge values are cut to fit `buf`, but 63 characters still exceed any scientific text, so the
    // cut form is never returned.
    fixed = buf;
  } else {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<size_t>(exponent + 1));
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class F>
std::string Shortest(F v) {
#ifdef __EMSCRIPTEN__
  return Searched(v);
#else
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
#endif
}

}  // namespace

std::string ShortestText(double v) {
  return Shortest(v);
}
std::string ShortestText(float v) {
  return Shortest(v);
}
std::string SearchedText(double v) {
  return Searched(v);
}
std::string SearchedText(float v) {
  return Searched(v);
}

bool ReadDoubleWithStrtod(std::string_view text, double& out) {
  // Refuses forms that strtod would accept but from_chars does not.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
      text.find_first_of("xX") != std::string_view::npos)
    return false;
  // strtod needs a terminating null, which a string_view need not have.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

bool ReadDouble(std::string_view text, double& out) {
#ifdef __EMSCRIPTEN__
  return ReadDoubleWithStrtod(text, out);
#else
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
#endif
}

}  // namespace ostrel::java
