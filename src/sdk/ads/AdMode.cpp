/*
 * Converts ad modes between command-line text and AdMode. Parse trims blanks, matches the fixed
 * words exactly, then treats the text as close-then-reward with an optional delay.
 */
#include "sdk/ads/AdMode.h"

#include <cmath>

#include "engine/java/NumberText.h"

namespace ostrel::sdk {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<AdMode> AdMode::Parse(std::string_view text) {
  text = Trim(text);
  AdMode mode;
  if (text == "fill") return mode;
  if (text == "nofill" || text == "no-fill") return AdMode{Kind::NoFill};
  if (text == "watched") return AdMode{Kind::Watched};
  if (text == "closed-early" || text == "closed") return AdMode{Kind::ClosedEarly};
  constexpr std::string_view kClose = "close-then-reward";
  if (text.substr(0, kClose.size()) != kClose) return std::nullopt;
  std::string_view rest = text.substr(kClose.size());
  mode.kind = Kind::CloseThenReward;
  if (rest.empty()) return mode;
  // A separator must follow the prefix, so "close-then-reward=2.5" gives a delay of 2.5 while
  // "close-then-rewards" is refused.
  if (rest.front() != ' ' && rest.front() != '=' && rest.front() != ':') return std::nullopt;
  rest = Trim(rest.substr(1));
  double delay = 0;
  // Infinite, NaN and negative delays are refused, as the delay is later handed to PostDelayed.
  if (!java::ReadDouble(rest, delay) || !std::isfinite(delay) || delay < 0) return std::nullopt;
  mode.rewardDelay = delay;
  return mode;
}

std::string AdMode::ToString() const {
  switch (kind) {
    case Kind::Fill:
      return "fill";
    case Kind::NoFill:
      return "nofill";
    case Kind::Watched:
      return "watched";
    case Kind::ClosedEarly:
      return "closed-early";
    case Kind::CloseThenReward: {
      // The space is one of the separators Parse accepts, so the delay can be read back.
      return "close-then-reward " + java::ShortestText(rewardDelay);
    }
  }
  return "fill";
}

}  // namespace ostrel::sdk
