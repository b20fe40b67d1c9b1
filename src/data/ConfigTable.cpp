/*
 * Loads a table once and hands out typed values by entry index and key, never failing after the
 * load. Each getter takes its value through Value, which reports a missing key, then converts it
 * with JsonValue and reports a wrong type itself. The two checks exclude each other, so one fault
 * gives one error line, and the getter falls back to a default.
 */
#include "data/ConfigTable.h"

#include "data/JsonValue.h"
#include "platform/App.h"
#include "platform/Files.h"

std::optional<ConfigTable> ConfigTable::Load(std::string_view resourcePath) {
  std::optional<std::string> text = ostrel::Files::LoadResourceText(resourcePath);
  if (!text) {
    ostrel::Log::Error("Configuration " + std::string(resourcePath) + ": resource not found");
    return std::nullopt;
  }
  std::string error;
  std::optional<ostrel::Json> root = ostrel::Json::Parse(*text, &error);
  if (!root) {
    ostrel::Log::Error("Configuration " + std::string(resourcePath) + ": does not parse: " + error);
    return std::nullopt;
  }
  if (!root->IsArray()) {
    ostrel::Log::Error("Configuration " + std::string(resourcePath) + ": the top level is not an array");
    return std::nullopt;
  }
  // Entries that are not objects are reported but stay in the array, because callers pair entry
  // indexes with the lines of progress files; dropping one would shift all later entries.
  for (size_t i = 0; i < root->size(); ++i)
    if (!(*root)[i].IsObject())
      ostrel::Log::Error("Configuration " + std::string(resourcePath) + ": entry [" + std::to_string(i) +
                         "] is not an object");
  return ConfigTable(std::string(resourcePath), std::move(*root));
}

const ostrel::Json& ConfigTable::Value(size_t entry, std::string_view key) const {
  const ostrel::Json& item = root_[entry];
  // An entry that is not an object was reported once by Load.
  if (item.IsObject() && !item.Has(key))
    ostrel::Log::Error("Configuration " + path_ + ": entry [" + std::to_string(entry) + "] lacks the key \"" +
                       std::string(key) + "\"");
  return item[key];
}

void ConfigTable::WrongType(size_t entry, std::string_view key, std::string_view expected) const {
  ostrel::Log::Error("Configuration " + path_ + ": entry [" + std::to_string(entry) + "] key \"" +
                     std::string(key) + "\" is not " + std::string(expected) + ": " +
                     root_[entry][key].Dump());
}

int ConfigTable::Int(size_t entry, std::string_view key, int min, int max) const {
  const ostrel::Json& v = Value(entry, key);
  std::optional<int> n = JsonValue::Int32(v);
  // A key that is absent was already reported by Value, so only a key that is present with an
  // unusable value is reported here. An explicit null counts as present.
  if (!n && root_[entry].Has(key)) WrongType(entry, key, "a 32-bit integer");
  // The default 0 goes through the range check too. With a range of 1 to 5, a missing key gives 0
  // and then 1 without a second message, while a stored 9 gives 5 with an error.
  const int value = n.value_or(0);
  if (value >= min && value <= max) return value;
  const int bound = value < min ? min : max;
  // A missing or mistyped key was reported already; only its stand-in is moved into range.
  if (n)
    ostrel::Log::Error("Configuration " + path_ + ": entry [" + std::to_string(entry) + "] key \"" +
                       std::string(key) + "\" is " + std::to_string(value) + ", outside " +
                       std::to_string(min) + " to " + std::to_string(max) + "; using " +
                       std::to_string(bound));
  return bound;
}

// This only reports; the caller decides whether to go on with an empty table.
bool ConfigTable::RequireEntries() const {
  if (size() > 0) return true;
  ostrel::Log::Error("Configuration " + path_ + ": has no entries; the game cannot be finished without one");
  return false;
}

bool ConfigTable::Bool(size_t entry, std::string_view key) const {
  const ostrel::Json& v = Value(entry, key);
  std::optional<bool> b = JsonValue::Bool(v);
  // As in Int, the Has test keeps a missing key from being reported twice.
  if (!b && root_[entry].Has(key)) WrongType(entry, key, "true or false");
  return b.value_or(false);
}

std::string ConfigTable::Text(size_t entry, std::string_view key) const {
  const ostrel::Json& v = Value(entry, key);
  std::optional<std::string> s = JsonValue::Text(v);
  if (!s && root_[entry].Has(key)) WrongType(entry, key, "a string");
  return s.value_or(std::string());
}
