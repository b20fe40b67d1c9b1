#pragma once
// Stored settings: integers and strings by key, written through to an SQLite database in the data
// folder at once, so a crash never loses a write. Main thread only.
#include <string>
#include <string_view>

namespace ostrel {

struct Settings {
  // Opens (or reopens) the database at `path`; a damaged file is moved aside with a warning and a
  // fresh database is used. A file that cannot be opened for writing for any other reason (a full
  // disk, no permission, a lock) is kept: it is read if it can be, writes are dropped, and saving
  // is reported once (Files::ReportCannotSave). Called at start-up with DataPath("settings.db").
  static void Open(std::string path);
  static void Close();
  static int GetInt(std::string_view key, int def = 0);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace ostrel
