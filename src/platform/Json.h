#pragma once
// A JSON tree with insertion-ordered objects, parsing and writing, and typed reads with defaults
// so records can be filled by field name. Value type; any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : kind_(Kind::Bool), number_(b ? 1 : 0) {}
  Json(int v) : kind_(Kind::Number), number_(v) {}
  Json(int64_t v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
  Json(unsigned v) : kind_(Kind::Number), number_(v) {}
  Json(uint64_t v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}  // e.g. a size()
  Json(float v) : kind_(Kind::Number), number_(v) {}
  Json(double v) : kind_(Kind::Number), number_(v) {}
  Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
  Json(std::string_view s) : kind_(Kind::String), string_(s) {}
  Json(const char* s) : kind_(Kind::String), string_(s) {}
  static Json MakeArray();
  static Json MakeObject();

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }

  // Typed reads: a value of another kind reads as the default (numbers also read from bools).
  bool AsBool(bool def = false) const;
  double AsNumber(double def = 0) const;
  int AsInt(int def = 0) const;  // truncates; out-of-range numbers read as the default
  float AsFloat(float def = 0) const { return static_cast<float>(AsNumber(def)); }
  std::string AsString(std::string def = {}) const;
  // The text of a string without copying it, else empty; valid while the value is.
  std::string_view StringView() const {
    return kind_ == Kind::String ? std::string_view(string_) : std::string_view();
  }

  // Lookups never fail: a missing key or index reads as null.
  const Json& operator[](std::string_view key) const;
  const Json& operator[](size_t index) const;
  bool Has(std::string_view key) const;
  size_t size() const;  // elements of an array, members of an object, else 0
  const std::vector<Json>& elements() const;
  const std::vector<std::pair<std::string, Json>>& members() const;

  // Building: Set replaces an existing key in place, keeping its position. Both return *this so
  // calls chain; Set on a non-object makes it an object, Push on a non-array makes it an array.
  Json& Set(std::string_view key, Json value);
  Json& Push(Json value);
  Json* Find(std::string_view key);

  // Parse fails on malformed text (or nesting deeper than 512), with a message in `error`.
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
  // Members in insertion order; integral numbers without a fraction ("3", not "3.0"); compact
  // when indent < 0.
  std::string Dump(int indent = -1) const;

  // Deep equality; object members compare in order.
  bool operator==(const Json& other) const;

 private:
  Kind kind_ = Kind::Null;
  double number_ = 0;
  std::string string_;
  std::vector<Json> elements_;
  std::vector<std::pair<std::string, Json>> members_;
};

// Reading into records by field name. Each reader leaves `out` unchanged when the field is missing
// or of the wrong kind, so a record's own initial values are the defaults.
void ReadField(const Json& obj, std::string_view name, int& out);
void ReadField(const Json& obj, std::string_view name, float& out);
void ReadField(const Json& obj, std::string_view name, double& out);
void ReadField(const Json& obj, std::string_view name, bool& out);
void ReadField(const Json& obj, std::string_view name, std::string& out);
void ReadField(const Json& obj, std::string_view name, std::vector<int>& out);
void ReadField(const Json& obj, std::string_view name, std::vector<float>& out);
void ReadField(const Json& obj, std::string_view name, std::vector<std::string>& out);

// Lists of records: `Record` provides `static Record FromJson(const Json&)`.
template <class Record>
void ReadRecords(const Json& obj, std::string_view name, std::vector<Record>& out) {
  const Json& list = obj[name];
  if (!list.IsArray()) return;
  out.clear();
  for (const Json& item : list.elements()) out.push_back(Record::FromJson(item));
}

}  // namespace ostrel
