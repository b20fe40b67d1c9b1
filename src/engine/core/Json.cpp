// Json over nlohmann-json: parsing goes through nlohmann::ordered_json so object members keep the
// order of the text, and writing converts back so the output keeps insertion order. nlohmann is
// included only here and in the streaming writer, which formats floats with its digits.
#include "platform/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

using Ordered = nlohmann::ordered_json;

// Deeper documents are refused: converting and destroying the tree recurses once per level.
constexpr int kMaxDepth = 512;

// Lookups return references, so a miss needs an object that outlives the call. Since the null
// value answers lookups with itself, chains such as j["a"]["b"] work when "a" is missing.
const Json& NullJson() {
  static const Json null;
  return null;
}

const std::vector<Json>& NoElements() {
  static const std::vector<Json> none;
  return none;
}

const std::vector<std::pair<std::string, Json>>& NoMembers() {
  static const std::vector<std::pair<std::string, Json>> none;
  return none;
}

// Nesting depth of the text's arrays and objects, ignoring brackets inside strings. Stops
// counting past the limit; malformed text is left for the parser to reject.
int NestingDepth(std::string_view text) {
  // For [{"a":"]"}] the depth goes 1, 2, and the bracket in the string is skipped, so the result
  // is 2.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash covers just the next character, so \" does not end the string, while in \\"
      // the second backslash is used up and the quote does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // The result is then 513, enough for the caller to refuse the text without scanning the
      // rest.
      if (deepest > kMaxDepth) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Recurses once per level; Parse checks the depth before calling it.
Json FromOrdered(const Ordered& j) {
  switch (j.type()) {
    case Ordered::value_t::null:
    case Ordered::value_t::discarded:
      return Json();
    case Ordered::value_t::boolean:
      return Json(j.get<bool>());
    case Ordered::value_t::number_integer:
      return Json(j.get<int64_t>());
    // The parser gives non-negative integers this type, so a plain 3 arrives here. Above 2^53 a
    // double cannot hold every integer, and such values may be rounded.
    case Ordered::value_t::number_unsigned:
      return Json(static_cast<double>(j.get<uint64_t>()));
    case Ordered::value_t::number_float:
      return Json(j.get<double>());
    case Ordered::value_t::string:
      return Json(j.get_ref<const std::string&>());
    case Ordered::value_t::array: {
      Json out = Json::MakeArray();
      for (const Ordered& e : j) out.Push(FromOrdered(e));
      return out;
    }
    case Ordered::value_t::object: {
      Json out = Json::MakeObject();
      // Set searches the members already there for the key, so the cost grows with the square of
      // the member count.
      for (auto it = j.begin(); it != j.end(); ++it) out.Set(it.key(), FromOrdered(it.value()));
      return out;
    }
    case Ordered::value_t::binary:
      break;
  }
  return Json();
}

Ordered ToOrdered(const Json& j) {
  switch (j.kind()) {
    case Json::Kind::Null:
      return Ordered();
    case Json::Kind::Bool:
      return Ordered(j.AsBool());
    case Json::Kind::Number: {
      // The upper bound is strict because 9223372036854775808 is 2^63, one past the largest int64,
      // and casting it would be undefined. 3.0 takes the integer path, 2.5 stays a double, and
      // -0.0 comes out as 0.
      double v = j.AsNumber();
      // Integral values print as integers ("3", not "3.0") while they fit an int64 exactly.
      if (std::isfinite(v) && v == std::trunc(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
        return Ordered(static_cast<int64_t>(v));
      return Ordered(v);  // NaN and infinities print as null
    }
    case Json::Kind::String:
      return Ordered(std::string(j.StringView()));
    case Json::Kind::Array: {
      Ordered out = Ordered::array();
      for (const Json& e : j.elements()) out.push_back(ToOrdered(e));
      return out;
    }
    case Json::Kind::Object: {
      Ordered out = Ordered::object();
      for (const auto& [key, value] : j.members()) out[key] = ToOrdered(value);
      return out;
    }
  }
  return Ordered();
}

}  // namespace

Json Json::MakeArray() {
  Json j;
  j.kind_ = Kind::Array;
  return j;
}

Json Json::MakeObject() {
  Json j;
  j.kind_ = Kind::Object;
  return j;
}

// Bools keep their value in number_, but a Number is not taken for a bool: it gives the default.
bool Json::AsBool(bool def) const {
  return kind_ == Kind::Bool ? number_ != 0 : def;
}

// Unlike AsBool, this accepts both kinds, so a bool can be read as a number.
double Json::AsNumber(double def) const {
  return kind_ == Kind::Number || kind_ == Kind::Bool ? number_ : def;
}

int Json::AsInt(int def) const {
  if (kind_ != Kind::Number && kind_ != Kind::Bool) return def;
  double t = std::trunc(number_);
  // Written as a negated range test because every comparison with NaN is false. The fraction is
  // cut off first: 2147483647.9 fits as 2147483647, while 2147483648 gives the default.
  if (!(t >= static_cast<double>(std::numeric_limits<int>::min()) &&
        t <= static_cast<double>(std::numeric_limits<int>::max())))
    return def;  // also NaN
  return static_cast<int>(t);
}

std::string Json::AsString(std::string def) const {
  return kind_ == Kind::String ? string_ : std::move(def);
}

// A linear search in insertion order. The reference points into this object, so adding members can
// leave it dangling. A missing key and a stored null look alike here; Has or Find tells them
// apart.
const Json& Json::operator[](std::string_view key) const {
  if (kind_ != Kind::Object) return NullJson();
  for (const auto& member : members_)
    if (member.first == key) return member.second;
  return NullJson();
}

const Json& Json::operator[](size_t index) const {
  if (kind_ != Kind::Array || index >= elements_.size()) return NullJson();
  return elements_[index];
}

bool Json::Has(std::string_view key) const {
  if (kind_ != Kind::Object) return false;
  for (const auto& member : members_)
    if (member.first == key) return true;
  return false;
}

// Null and scalar values, strings included, count as 0.
size_t Json::size() const {
  if (kind_ == Kind::Array) return elements_.size();
  if (kind_ == Kind::Object) return members_.size();
  return 0;
}

const std::vector<Json>& Json::elements() const {
  return kind_ == Kind::Array ? elements_ : NoElements();
}

const std::vector<std::pair<std::string, Json>>& Json::members() const {
  return kind_ == Kind::Object ? members_ : NoMembers();
}

// A value of another kind is first replaced by an empty object, losing what it held. An existing
// key keeps its place and only its value changes; a new key goes to the end. Returns this object,
// so calls can be chained.
Json& Json::Set(std::string_view key, Json value) {
  if (kind_ != Kind::Object) *this = MakeObject();
  for (auto& member : members_) {
    if (member.first == key) {
      member.second = std::move(value);
      return *this;
    }
  }
  members_.emplace_back(std::string(key), std::move(value));
  return *this;
}

// Like Set, turns a value of another kind into an empty array first.
Json& Json::Push(Json value) {
  if (kind_ != Kind::Array) *this = MakeArray();
  elements_.push_back(std::move(value));
  return *this;
}

// Null means the key is absent, never that its value is null. The pointer lasts until the members
// change: a later Set of a new key may move them.
Json* Json::Find(std::string_view key) {
  if (kind_ != Kind::Object) return nullptr;
  for (auto& member : members_)
    if (member.first == key) return &member.second;
  return nullptr;
}

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
  // Checked before parsing, because the tree built from the text is walked and destroyed
  // recursively and could exhaust the stack.
  if (NestingDepth(text) > kMaxDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    Ordered parsed = Ordered::parse(text.begin(), text.end());
    // Cleared on success, so a caller reusing one string does not see an earlier message.
    if (error) error->clear();
    return FromOrdered(parsed);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// A negative indent writes everything on one line; 0 still breaks lines but does not indent them.
std::string Json::Dump(int indent) const {
  // Invalid UTF-8 in strings is written as U+FFFD rather than failing the whole dump.
  return ToOrdered(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                               nlohmann::json::error_handler_t::replace);
}

bool Json::operator==(const Json& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Bool:
    case Kind::Number:
      // NaN differs from itself, so a value holding one is unequal even to its own copy.
      return number_ == other.number_;
    case Kind::String:
      return string_ == other.string_;
    case Kind::Array:
      return elements_ == other.elements_;
    case Kind::Object:
      // Members are compared in order: {"a":1,"b":2} and {"b":2,"a":1} are not equal.
      return members_ == other.members_;
  }
  return false;
}

// `out` comes in holding the default and keeps it when the field is missing, of another kind or
// outside int's range. A fraction is cut off, so 3.7 reads as 3.
void ReadField(const Json& obj, std::string_view name, int& out) {
  const Json& v = obj[name];
  if (!v.IsNumber()) return;
  out = v.AsInt(out);
}

void ReadField(const Json& obj, std::string_view name, float& out) {
  const Json& v = obj[name];
  if (v.IsNumber()) out = v.AsFloat(out);
}

void ReadField(const Json& obj, std::string_view name, double& out) {
  const Json& v = obj[name];
  if (v.IsNumber()) out = v.AsNumber(out);
}

void ReadField(const Json& obj, std::string_view name, bool& out) {
  const Json& v = obj[name];
  if (v.IsBool()) out = v.AsBool(out);
}

void ReadField(const Json& obj, std::string_view name, std::string& out) {
  const Json& v = obj[name];
  if (v.IsString()) out = v.AsString();
}

// Lists are read whole: an element of the wrong kind (or an int out of range) leaves `out` as it
// was, like a scalar field of the wrong kind.
void ReadField(const Json& obj, std::string_view name, std::vector<int>& out) {
  const Json& list = obj[name];
  if (!list.IsArray()) return;
  // Collected aside and moved over at the end, so a return halfway leaves `out` untouched.
  std::vector<int> values;
  values.reserve(list.size());
  for (const Json& e : list.elements()) {
    if (!e.IsNumber()) return;
    double t = std::trunc(e.AsNumber());
    // Tested here rather than through AsInt, whose default could not be told from a real element.
    // [1, 2.9] reads as 1 and 2; [1, 3000000000] is refused whole.
    if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max())) return;
    values.push_back(static_cast<int>(t));
  }
  // An empty array is a valid list, so it empties `out`, whereas a missing field leaves it alone.
  out = std::move(values);
}

void ReadField(const Json& obj, std::string_view name, std::vector<float>& out) {
  const Json& list = obj[name];
  if (!list.IsArray()) return;
  std::vector<float> values;
  values.reserve(list.size());
  for (const Json& e : list.elements()) {
    if (!e.IsNumber()) return;
    values.push_back(e.AsFloat());
  }
  out = std::move(values);
}

void ReadField(const Json& obj, std::string_view name, std::vector<std::string>& out) {
  const Json& list = obj[name];
  if (!list.IsArray()) return;
  std::vector<std::string> values;
  values.reserve(list.size());
  for (const Json& e : list.elements()) {
    // One element that is not a string drops the whole list; numbers are not turned into text.
    if (!e.IsString()) return;
    values.push_back(e.AsString());
  }
  out = std::move(values);
}

}  // namespace ostrel
