/*
 * Reads and writes the game's files by bare name. A name is first turned into a data-folder path,
 * and an empty path means that it was refused, so the operation stops there. Reads of that folder
 * go through ReadKeeping, which records a file that exists but cannot be read in one set shared by
 * all calls. WriteFile and MoveFile consult this set before they replace a file, and DeleteFile
 * takes a path out again once the file is gone.
 */
#include "data/AndroidFileHelper.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/App.h"

namespace {

// Full paths, so a test's fresh data folder starts with none.
std::set<std::string>& KeptPaths() {
  static std::set<std::string> kept;
  return kept;
}

bool IsBareName(std::string_view name) {
  // Both kinds of slash are refused on every platform, and so is an embedded null character, at
  // which a C file call would cut the name short.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The data-folder path of a bare file name into `path`, or empty (with an error line) for
// anything else.
void PathInto(std::string_view name, std::string& path) {
  if (!IsBareName(name)) {
    ostrel::Log::Error("AndroidFileHelper: refused file name \"" + std::string(name) +
                       "\" (not a bare file name)");
    // Callers reuse this string, so a path left from the previous call would lead the operation to
    // the wrong file.
    path.clear();
    return;
  }
  ostrel::Files::DataPath(name, path);
}

std::string PathOf(std::string_view name) {
  std::string path;
  PathInto(name, path);
  return path;
}

// A saved file that exists but cannot be read holds progress this session cannot see: writing
// it from what the session knows would lose that progress, so it is left exactly as it is.
void Keep(const std::string& path, int err) {
  // insert tells whether the path is new, so a file is reported once, however often it is read.
  if (!KeptPaths().insert(path).second) return;
  const std::string problem =
      path + " cannot be read (" + (err ? std::strerror(err) : "not a file") + "); it is kept as it is";
  if (!ostrel::Files::ReportCannotSave(problem)) ostrel::Log::Warn(problem);
}

std::optional<std::string> ReadKeeping(const std::string& path, size_t maxBytes,
                                       ostrel::Files::ReadError* error) {
  // A refused name never reaches ReadText and is therefore reported as Missing.
  ostrel::Files::ReadError e = ostrel::Files::ReadError::Missing;
  std::optional<std::string> text;
  if (!path.empty()) {
    // Cleared so that an error left by an earlier call is not taken for the cause; if it is still
    // 0 after a failed read, Keep words the problem as "not a file".
    errno = 0;
    text = ostrel::Files::ReadText(path, maxBytes, &e);
    if (e == ostrel::Files::ReadError::Unreadable) Keep(path, errno);
  }
  if (error) *error = e;
  return text;
}

std::string ReadWhole(const std::string& path) {
  // Missing, unreadable, too large and truly empty files all give an empty string here; ReadFile
  // can tell them apart.
  return ReadKeeping(path, AndroidFileHelper::kMaxFileBytes, nullptr).value_or(std::string());
}

}  // namespace

bool AndroidFileHelper::JudgeFileExists(std::string_view file_name) {
  // Kept between checks (main thread only): every save asks first.
  static std::string path;
  PathInto(file_name, path);
  return !path.empty() && ostrel::Files::Exists(path);
}

void AndroidFileHelper::CreateFileInPersistentData(std::string_view file_name) {
  std::string path = PathOf(file_name);
  // An existing file ends the call here, even one that cannot be read, so the empty text never
  // replaces it.
  if (path.empty() || ostrel::Files::Exists(path)) return;
  ostrel::Files::WriteAtomic(path, "");
}

std::vector<std::string> AndroidFileHelper::ReadFileLinesOrCreat(std::string_view file_name) {
  return SplitLines(ReadFileOrCreat(file_name));
}

// {"a", "b"} is written as "a\nb\n", which SplitLines turns back into the same two lines. A line
// that itself contains a line end comes back as several.
bool AndroidFileHelper::WriteFileLines(std::string_view file_name, const std::vector<std::string>& str_list) {
  std::string text;
  for (const std::string& line : str_list) {
    text += line;
    text += '\n';
  }
  return WriteFile(file_name, text);
}

void AndroidFileHelper::DeleteFile(std::string_view file_name) {
  std::string path = PathOf(file_name);
  // The mark is dropped only after the removal succeeded; from then on WriteFile accepts the name
  // again.
  if (!path.empty() && ostrel::Files::Exists(path) && ostrel::Files::Remove(path)) KeptPaths().erase(path);
}

std::optional<std::string> AndroidFileHelper::ReadFile(std::string_view file_name, size_t maxBytes,
                                                       ostrel::Files::ReadError* error) {
  return ReadKeeping(PathOf(file_name), maxBytes, error);
}

bool AndroidFileHelper::MoveFile(std::string_view from_name, std::string_view to_name) {
  std::string from = PathOf(from_name), to = PathOf(to_name);
  // The check is on the target, because that is the file whose contents a rename replaces.
  return !from.empty() && !to.empty() && !IsKept(to_name) && ostrel::Files::Rename(from, to);
}

bool AndroidFileHelper::IsKept(std::string_view file_name) {
  std::string path = PathOf(file_name);
  return !path.empty() && KeptPaths().count(path) > 0;
}

void AndroidFileHelper::CopyFileFromStreamingAsset(std::string_view file_name) {
  std::string destination = PathOf(file_name);
  if (destination.empty()) return;
  ostrel::Log::Notice("Copy File To:" + destination);
  std::optional<std::string> bytes = ostrel::Files::ReadPackageAsset(file_name);
  if (!bytes) return;
  ostrel::Files::WriteAtomic(destination, *bytes);
}

std::string AndroidFileHelper::ReadFileOrCreat(std::string_view file_name) {
  CreateFileInPersistentData(file_name);
  return ReadWhole(PathOf(file_name));
}

// When neither the file nor a package asset of that name exists, nothing is copied and the result
// is an empty string.
std::string AndroidFileHelper::ReadFileOrCopy(std::string_view file_name) {
  std::string path = PathOf(file_name);
  ostrel::Log::Info(path);
  if (!path.empty() && !ostrel::Files::Exists(path)) CopyFileFromStreamingAsset(file_name);
  return ReadWhole(path);
}

std::vector<std::string> AndroidFileHelper::ReadFileLinesOrCopy(std::string_view file_name) {
  ostrel::Log::Info(ostrel::Files::DataDir());
  std::string path = PathOf(file_name);
  if (!path.empty() && !ostrel::Files::Exists(path)) CopyFileFromStreamingAsset(file_name);
  return SplitLines(ReadWhole(path));
}

std::string AndroidFileHelper::ReadFileFromStreamingAsset(std::string_view file_name) {
  // The reason is returned in the same string that would hold the text, so the result alone does
  // not show whether the read succeeded.
  if (!IsBareName(file_name)) return "refused file name \"" + std::string(file_name) + "\"";
  if (std::optional<std::string> text = ostrel::Files::ReadPackageAsset(file_name)) return *text;
  return "cannot read " + ostrel::Files::PackageAssetPath(file_name);
}

// Unlike SplitLines, this splits at line feeds alone and keeps the last part even when it is
// empty: "a\r\n" gives "a\r" and "", and an empty text gives one empty line.
std::vector<std::string> AndroidFileHelper::ReadFileLinesFromStreamingAsset(std::string_view file_name) {
  std::string text = ReadFileFromStreamingAsset(file_name);
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
    parts.push_back(text.substr(start, lf - start));
  parts.push_back(text.substr(start));
  return parts;
}

bool AndroidFileHelper::WriteFile(std::string_view file_name, std::string_view str) {
  // Kept between saves (main thread only), so a save builds no path.
  static std::string path;
  PathInto(file_name, path);
  // Looks the path up directly, since IsKept would build it a second time.
  if (path.empty() || KeptPaths().count(path)) return false;  // reported when it was kept
  return ostrel::Files::WriteAtomic(path, str);
}

void AndroidFileHelper::EmptyFile(std::string_view file_name) {
  CreateFileInPersistentData(file_name);
}

std::vector<std::string> AndroidFileHelper::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the second half of a "\r\n" pair, which would otherwise add an empty line.
    // "a\r\nb\n\nc" gives "a", "b", "" and "c".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}
