/*
 * Converts JSON values strictly: no rounding and no conversion between types.
 */
#include "data/JsonValue.h"

#include <cmath>
#include <limits>

std::optional<int> JsonValue::Int32(const ostrel::Json& v) {
  if (!v.IsNumber()) return std::nullopt;
  double d = v.AsNumber();
  if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
  // The range must be checked before the cast, since casting a double that does not fit an int is
  // undefined. 5.0 passes; 5.5 was refused above.
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(d);
}

std::optional<bool> JsonValue::Bool(const ostrel::Json& v) {
  if (!v.IsBool()) return std::nullopt;
  return v.AsBool();
}

std::optional<std::string> JsonValue::Text(const ostrel::Json& v) {
  if (!v.IsString()) return std::nullopt;
  return v.AsString();
}
