#pragma once
// Local date and time in the invariant text form "MM/dd/yyyy HH:mm:ss" (12/31/2024 23:59:00),
// written and read back in exactly that form whatever the user's locale.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace GameCenter::Splash {

class InvariantTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static std::string Format(TimePoint time);
  // Absent for anything that is not a valid date and time in that form.
  static std::optional<TimePoint> Parse(std::string_view text);
  // Day of the month, 1-31, in local time.
  static int DayOfMonth(TimePoint time);
};

}  // namespace GameCenter::Splash
