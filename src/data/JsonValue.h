#pragma once
// The value rules of the game's tables and map file: an int must be a JSON integer that fits 32
// bits, a bool a JSON true or false, a text a JSON string. Anything else is absent, and the
// caller decides the default.
#include <optional>
#include <string>

#include "platform/Json.h"

struct JsonValue {
  static std::optional<int> Int32(const ostrel::Json& v);
  static std::optional<bool> Bool(const ostrel::Json& v);
  static std::optional<std::string> Text(const ostrel::Json& v);
};
