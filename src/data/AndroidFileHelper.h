#pragma once
// The game's own files: bare file names in the persistent data folder, plus copying a missing
// file from the package assets. Every write is atomic, so a crash leaves the old or the new file.
// Names with a folder part are refused with an error line: nothing here reaches outside the data
// folder. Main thread only; all operations are synchronous.
#include <string>
#include <string_view>
#include <vector>

struct AndroidFileHelper {
  static bool JudgeFileExists(std::string_view file_name);
  // Creates the file empty when missing; an existing file is left untouched.
  static void CreateFileInPersistentData(std::string_view file_name);
  // Creates the file empty when missing, then returns its lines.
  static std::vector<std::string> ReadFileLinesOrCreat(std::string_view file_name);
  // Each line followed by a line feed, UTF-8 without byte-order mark. False when the write failed.
  static bool WriteFileLines(std::string_view file_name, const std::vector<std::string>& str_list);
  static void DeleteFile(std::string_view file_name);  // a missing file is ignored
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
