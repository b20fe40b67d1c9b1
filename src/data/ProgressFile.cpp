/*
 * Reads and writes progress as plain text with one value per line, where line i belongs to table
 * entry i. Locks and finished marks share two templates and differ only in their line parser, line
 * text and first-start value. Reading is forgiving: a bad or missing line gets its first-start
 * value, so callers receive a usable list whatever the file holds. Writing replaces the whole
 * content with the canonical spellings.
 */
#include "data/ProgressFile.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "data/AndroidFileHelper.h"
#include "platform/App.h"

namespace {

// The mark is removed before the blanks, so blanks behind it go too. The result is a view into the
// caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  // A stray byte-order mark from a hand edit counts as a blank.
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only the first argument is lowered, so the second must already be in lower case: "TRUE" matches
// "true", but not the other way round. Only ASCII letters are folded.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

const char* LineText(bool locked) {
  return locked ? "True" : "False";
}
// The element type of the list picks the overload: bool gives the words of a lock file, int the
// digits of a mission file.
const char* LineText(int finished) {
  return finished != 0 ? "1" : "0";
}

// One line a value, built into a kept buffer (main thread only), so a save builds no strings.
template <class T>
bool WriteValues(std::string_view fileName, const std::vector<T>& values) {
  // Each element type has its own buffer. Clearing a string keeps its capacity in practice, so
  // later saves of a similar size need no new memory.
  static std::string text;
  text.clear();
  for (T value : values) text.append(LineText(value)).push_back('\n');
  return AndroidFileHelper::WriteFile(fileName, text);
}

template <class T, class Parse, class Default>
std::vector<T> ReadValues(std::string_view fileName, size_t entries, Parse parse, Default firstStart) {
  AndroidFileHelper::CreateFileInPersistentData(fileName);
  ostrel::Files::ReadError error = ostrel::Files::ReadError::None;
  std::optional<std::string> text = AndroidFileHelper::ReadFile(fileName, ProgressFile::kMaxBytes, &error);
  // Too large to be one: damaged as a whole, so every entry takes its first-start value.
  if (error == ostrel::Files::ReadError::TooLarge)
    ostrel::Log::Warn(std::string(fileName) +
                      " is larger than any progress file; using the first-start values");
  // Text that could not be read is treated as empty, which leaves the entries to the first-start
  // values below.
  std::vector<std::string> lines = AndroidFileHelper::SplitLines(text.value_or(std::string()));
  std::vector<T> values;
  // Room for the longer of the two, since surplus lines are kept as well.
  values.reserve(std::max(entries, lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto v = parse(lines[i])) {
      values.push_back(*v);
      continue;
    }
    T def = firstStart(i);
    ostrel::Log::Warn(std::string(fileName) + " line " + std::to_string(i + 1) + ": \"" + lines[i] +
                      "\" is not a valid value; using " + LineText(def));
    // The substitute takes the bad line's place, so the lines after it still match their entries.
    values.push_back(def);
  }
  // A short file is filled up to the number of entries: 3 lines for 5 entries add values for
  // indexes 3 and 4. A file with 7 lines returns all 7.
  for (size_t i = values.size(); i < entries; ++i) values.push_back(firstStart(i));
  return values;
}

}  // namespace

std::optional<bool> ProgressFile::ParseLock(std::string_view line) {
  line = Trim(line);
  if (EqualsNoCase(line, "true")) return true;
  if (EqualsNoCase(line, "false")) return false;
  return std::nullopt;
}

std::optional<bool> ProgressFile::ParseFinished(std::string_view line) {
  line = Trim(line);
  // std::from_chars accepts a minus sign but not a plus, so one leading plus is removed first.
  if (line.starts_with('+')) line.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The whole line has to be consumed: "1x" is refused although it starts with a number, as are an
  // empty line and a number too large for long long.
  if (line.empty() || ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value != 0;
}

std::vector<bool> ProgressFile::ReadLocks(std::string_view fileName, size_t entries,
                                          const std::function<bool(size_t)>& firstStart) {
  return ReadValues<bool>(fileName, entries, ParseLock, firstStart);
}

std::vector<int> ProgressFile::ReadFinished(std::string_view fileName, size_t entries) {
  return ReadValues<int>(
      fileName, entries,
      [](std::string_view line) -> std::optional<int> {
        // Any nonzero number counts as finished and is stored as 1, so a line "7" becomes "1" at
        // the next save.
        if (auto f = ParseFinished(line)) return *f ? 1 : 0;
        return std::nullopt;
      },
      [](size_t) { return 0; });
}

bool ProgressFile::WriteLocks(std::string_view fileName, const std::vector<bool>& locks) {
  return WriteValues(fileName, locks);
}

bool ProgressFile::WriteFinished(std::string_view fileName, const std::vector<int>& finished) {
  return WriteValues(fileName, finished);
}
