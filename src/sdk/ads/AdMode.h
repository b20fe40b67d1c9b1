#pragma once
// What the desktop ad library does, chosen with `--ads MODE` for tests and automation:
//   fill               loads succeed; a shown ad runs its countdown and is closed by the viewer
//                      (headless: as soon as the countdown ends), so a reward comes before close
//   nofill             every load fails with the reason "no fill"
//   watched            a shown ad completes at once: impressed, rewarded, closed
//   closed-early       a shown ad is closed at once: impressed, closed, no reward
//   close-then-reward DELAY
//                      impressed, closed, and the reward DELAY game seconds later (default 1)
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::sdk {

struct AdMode {
  enum class Kind { Fill, NoFill, Watched, ClosedEarly, CloseThenReward };
  Kind kind = Kind::Fill;
  double rewardDelay = 1.0;  // CloseThenReward only

  // "fill", "nofill", "watched", "closed-early" (or "closed"), "close-then-reward" with an optional delay
  // after a space, '=' or ':'. Nothing for any other text (the program then exits with its usage).
  static std::optional<AdMode> Parse(std::string_view text);
  std::string ToString() const;
};

}  // namespace ostrel::sdk
