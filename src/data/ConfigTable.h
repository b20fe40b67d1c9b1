#pragma once
// One configuration table of the package ("Q_Cfg/MissionCfg", ...): a JSON array with one object
// per entry, in table order. The tables ship with the game, so a fault in one is a packaging
// mistake: it is reported as an error naming the resource and the entry and key, and the value
// reads as 0, false or empty text so the rest of the game still starts.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

class ConfigTable {
 public:
  // Absent, with an error line, when the resource is missing, does not parse or is not an array.
  static std::optional<ConfigTable> Load(std::string_view resourcePath);

  size_t size() const { return root_.size(); }
  const std::string& resourcePath() const { return path_; }

  // An int outside [min, max] is an error naming the entry and key, and reads as the nearest
  // bound, so a bad table still makes a game that can be played and finished.
  int Int(size_t entry, std::string_view key, int min, int max) const;
  bool Bool(size_t entry, std::string_view key) const;
  std::string Text(size_t entry, std::string_view key) const;
  // False, with an error line, for a table without entries that the game cannot do without.
  bool RequireEntries() const;

 private:
  ConfigTable(std::string path, ostrel::Json root) : path_(std::move(path)), root_(std::move(root)) {}
  // The entry's value for `key`, or null with an error line when the entry lacks it.
  const ostrel::Json& Value(size_t entry, std::string_view key) const;
  void WrongType(size_t entry, std::string_view key, std::string_view expected) const;

  std::string path_;
  ostrel::Json root_;
};
