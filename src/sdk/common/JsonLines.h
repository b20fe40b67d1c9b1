#pragma once
// The desktop libraries' call logs: one JSON object per line, appended to a file in the data
// folder, and the JSON form of the Java arguments a library received. Any thread.
#include <string_view>

#include "platform/Java.h"
#include "platform/Json.h"

namespace ostrel::sdk {

// Appends `line` (written compact) and a newline to DataPath(fileName), flushed at once, so the
// log survives a crash up to its last complete line. Failures log a warning.
void AppendJsonLine(std::string_view fileName, const Json& line);

// A line's common start: {"time": ms since 1970, "method": method}.
Json CallLine(std::string_view method);

// One argument as {"type": the declared Java type, "value": ...}; a Bundle becomes
// {"type", "entries": [{"key", "put": the put-method, "value"}]}, a HashMap
// {"type", "entries": [{"key", "value"}]}.
Json ArgumentJson(const java::Type& declared, const java::Value& value);
// Every argument of a call, by the declared parameter types.
Json ArgumentsJson(const java::Signature& sig, java::Args args);
// A boxed value alone: numbers, texts, booleans and null as themselves, objects as their text.
Json ValueJson(const java::Value& value);

}  // namespace ostrel::sdk
