#pragma once
// The desktop libraries' call logs: one JSON object per line, appended to a file in the data
// folder, and the JSON form of the Java arguments a library received. Lines are written straight
// into a writer each thread keeps, so logging a call builds no tree. Any thread.
#include <string_view>

#include "platform/Java.h"
#include "platform/JsonWriter.h"

namespace ostrel::sdk {

// The calling thread's line writer, cleared: compact, its buffer kept from line to line.
JsonWriter& LineWriter();

// Appends `line` (one compact JSON value) and a newline to DataPath(fileName), flushed at once,
// so the log survives a crash up to its last complete line. Failures log a warning.
void AppendJsonLine(std::string_view fileName, std::string_view line);

// A line's common start, left open for more members: {"time": ms since 1970, "method": method
void BeginCallLine(JsonWriter& out, std::string_view method);

// One argument as {"type": the declared Java type, "value": ...}; a Bundle becomes
// {"type", "entries": [{"key", "put": the put-method, "value"}]}, a HashMap
// {"type", "entries": [{"key", "value"}]}.
void WriteArgument(JsonWriter& out, const java::Type& declared, const java::Value& value);
// Every argument of a call, by the declared parameter types, as an array.
void WriteArguments(JsonWriter& out, const java::Signature& sig, java::Args args);
// A boxed value alone: numbers, texts, booleans and null as themselves, objects as their text.
void WriteValue(JsonWriter& out, const java::Value& value);

}  // namespace ostrel::sdk
