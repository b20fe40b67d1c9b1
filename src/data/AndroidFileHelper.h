#pragma once
// The game's own files: bare file names in the persistent data folder, plus copying a missing
// file from the package assets. Every write is atomic, so a crash leaves the old or the new file.
// Names with a folder part are refused with an error line: nothing here reaches outside the data
// folder. A file that exists but cannot be read is kept: no write of the session replaces it,
// and saving is reported as impossible. Main thread only; all operations are synchronous.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

struct AndroidFileHelper {
  static bool JudgeFileExists(std::string_view file_name);
  // Creates the file empty when missing; an existing file is left untouched.
  static void CreateFileInPersistentData(std::string_view file_name);
  // Creates the file empty when missing, then returns its lines.
  static std::vector<std::string> ReadFileLinesOrCreat(std::string_view file_name);
  // Each line followed by a line feed, UTF-8 without byte-order mark. False when the write failed.
  static bool WriteFileLines(std::string_view file_name, const std::vector<std::string>& str_list);
  static void DeleteFile(std::string_view file_name);  // a missing file is ignored
  // Most that any of the game's own files holds; a larger one is damaged.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  // The whole text, or absent when the file is missing, cannot be read (it is kept then) or holds
  // more than `maxBytes`; `error` says which.
  static std::optional<std::string> ReadFile(std::string_view file_name, size_t maxBytes = kMaxFileBytes,
                                             ostrel::Files::ReadError* error = nullptr);
  // Renames a file of the data folder over another; false when that failed.
  static bool MoveFile(std::string_view from_name, std::string_view to_name);
  // Whether the file was found unreadable this session and is kept as it is.
  static bool IsKept(std::string_view file_name);
  // Copies the package asset of that name over the data folder's file; a missing asset writes
  // nothing and leaves an existing file as it was.
  static void CopyFileFromStreamingAsset(std::string_view file_name);

  // Not used by the game itself.
  static std::string ReadFileOrCreat(std::string_view file_name);
  static std::string ReadFileOrCopy(std::string_view file_name);
  static std::vector<std::string> ReadFileLinesOrCopy(std::string_view file_name);
  // The asset's text, or the reason it could not be read.
  static std::string ReadFileFromStreamingAsset(std::string_view file_name);
  static std::vector<std::string> ReadFileLinesFromStreamingAsset(
      std::string_view file_name);  // split at "\n"
  static bool WriteFile(std::string_view file_name, std::string_view str);
  static void EmptyFile(std::string_view file_name);  // as CreateFileInPersistentData

  // Splits at line feed, carriage return or both together; a final line end adds no empty line.
  static std::vector<std::string> SplitLines(std::string_view text);
};
