#pragma once
// JSON text written as it goes, into a buffer the writer keeps: the same bytes Json::Dump writes
// for the tree the same calls would build (member order as written, integral numbers without a
// fraction, NaN and infinities as null, invalid UTF-8 as U+FFFD), without building the tree.
// Clear() keeps the capacity, so a writer kept for each line or file allocates only while a text
// grows past the longest one so far. One writer per thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace ostrel {

class JsonWriter {
 public:
  // Compact when indent < 0, else one member or element a line, `indent` spaces a level.
  explicit JsonWriter(int indent = -1);

  // Starts a new text; the buffer keeps its capacity.
  void Clear();
  // Room for a text of `bytes` without growing, for a writer kept for texts of a known size.
  void Reserve(size_t bytes) { out_.reserve(bytes); }
  const std::string& text() const { return out_; }
  // Raw bytes before or after the JSON (a byte-order mark, a line end).
  JsonWriter& Raw(std::string_view bytes);

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // In an object, before each member's value.
  JsonWriter& Key(std::string_view key);

  JsonWriter& Null();
  JsonWriter& Bool(bool value);
  // Every number goes through a double, as a Json number does.
  JsonWriter& Number(double value);
  JsonWriter& String(std::string_view value);
  // A whole tree, as one value.
  JsonWriter& Write(const Json& value);

 private:
  void BeforeValue();
  void NewLine();
  JsonWriter& Open(char bracket);
  JsonWriter& Close(char bracket);

  std::string out_;
  // One entry per open object or array: whether it holds a member or element yet.
  std::vector<uint8_t> open_;
  int indent_;
  bool afterKey_ = false;
};

}  // namespace ostrel
