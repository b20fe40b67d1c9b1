// The streaming writer. Its text must stay byte for byte what Json::Dump writes, so floats go
// through the very digit generator nlohmann's dump uses; strings are escaped here as its dump
// escapes them.
#include "platform/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void AppendNumber(std::string& out, double v) {
  char digits[64];
  char* end = digits;
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Integral values print as integers ("3", not "3.0") while they fit an int64 exactly.
  if (v == std::trunc(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
    end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(v)).ptr;
  else
    end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, end);
}

// The length of the well-formed UTF-8 sequence `lead` starts (1 to 4), or 0 when no sequence
// starts with it; `low` and `high` bound its second byte (overlongs, surrogates and code points
// past U+10FFFF are not well formed).
int SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void AppendEscaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, sizeof escape);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    unsigned char low = 0, high = 0;
    const int length = SequenceLength(c, low, high);
    if (length == 0) {  // a byte no sequence starts with: replaced alone
      out += kReplacement;
      ++i;
      continue;
    }
    int n = 1;
    for (; n < length && i + n < s.size(); ++n) {
      const auto next = static_cast<unsigned char>(s[i + n]);
      if (next < low || next > high) break;
      low = 0x80;
      high = 0xBF;
    }
    if (n == length) {
      out.append(s.substr(i, length));
    } else {
      // A cut-off sequence becomes one U+FFFD; the byte that broke it is read again.
      out += kReplacement;
    }
    i += n;
  }
  out += '"';
}

}  // namespace

JsonWriter::JsonWriter(int indent) : indent_(indent < 0 ? -1 : indent) {
  open_.reserve(16);
}

void JsonWriter::Clear() {
  out_.clear();
  open_.clear();
  afterKey_ = false;
}

JsonWriter& JsonWriter::Raw(std::string_view bytes) {
  out_.append(bytes);
  return *this;
}

void JsonWriter::NewLine() {
  if (indent_ < 0) return;
  out_ += '\n';
  out_.append(open_.size() * static_cast<size_t>(indent_), ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  if (open_.back()) out_ += ',';
  open_.back() = 1;
  NewLine();
}

JsonWriter& JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  open_.push_back(0);
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  const bool filled = !open_.empty() && open_.back();
  if (!open_.empty()) open_.pop_back();
  if (filled) NewLine();
  out_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::BeginObject() {
  return Open('{');
}

JsonWriter& JsonWriter::EndObject() {
  return Close('}');
}

JsonWriter& JsonWriter::BeginArray() {
  return Open('[');
}

JsonWriter& JsonWriter::EndArray() {
  return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendEscaped(out_, key);
  out_ += indent_ < 0 ? ":" : ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  AppendNumber(out_, value);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendEscaped(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Write(const Json& value) {
  switch (value.kind()) {
    case Json::Kind::Null:
      return Null();
    case Json::Kind::Bool:
      return Bool(value.AsBool());
    case Json::Kind::Number:
      return Number(value.AsNumber());
    case Json::Kind::String:
      return String(value.StringView());
    case Json::Kind::Array:
      BeginArray();
      for (const Json& e : value.elements()) Write(e);
      return EndArray();
    case Json::Kind::Object:
      BeginObject();
      for (const auto& [key, member] : value.members()) Key(key).Write(member);
      return EndObject();
  }
  return *this;
}

}  // namespace ostrel
