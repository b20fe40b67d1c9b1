#pragma once
// The progress files: one value per line in the data folder, line i for entry i of its table,
// always rewritten whole. Lock files hold "True" (locked) or "False"; the mission file "1"
// (finished) or "0".
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProgressFile {
  // Far above a line per entry of any table; a larger file is damaged.
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  // "True" / "False" in any letter case, blanks around allowed.
  static std::optional<bool> ParseLock(std::string_view line);
  // Any decimal integer, blanks around allowed; other than 0 means finished.
  static std::optional<bool> ParseFinished(std::string_view line);

  // The file's values, one per line, and at least `entries` of them. A line that is not a valid
  // value, and every entry past the end of a short file, takes `firstStart(i)`; invalid lines
  // are named in a warning. A file larger than any progress file reads as all first-start values,
  // with a warning; one that cannot be read is kept as it is (its saves are refused).
  static std::vector<bool> ReadLocks(std::string_view fileName, size_t entries,
                                     const std::function<bool(size_t)>& firstStart);
  static std::vector<int> ReadFinished(std::string_view fileName, size_t entries);

  static bool WriteLocks(std::string_view fileName, const std::vector<bool>& locks);
  static bool WriteFinished(std::string_view fileName, const std::vector<int>& finished);
};
