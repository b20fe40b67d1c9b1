#pragma once
// Cat(...): joins texts and numbers into one string, for messages and log lines.
#include <concepts>
#include <string>
#include <string_view>

namespace ostrel::java {

namespace detail {
inline void AppendPiece(std::string& out, std::string_view s) {
  out += s;
}
inline void AppendPiece(std::string& out, const char* s) {
  out += s ? s : "(null)";
}
inline void AppendPiece(std::string& out, const std::string& s) {
  out += s;
}
inline void AppendPiece(std::string& out, char c) {
  out += c;
}
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void AppendPiece(std::string& out, T v) {
  out += std::to_string(v);
}
}  // namespace detail

template <class... A>
std::string Cat(const A&... pieces) {
  std::string out;
  (detail::AppendPiece(out, pieces), ...);
  return out;
}

}  // namespace ostrel::java
