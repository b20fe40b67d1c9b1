// Boxed values, Java types and JNI signatures.
#include <cmath>

#include "engine/java/Internal.h"
#include "engine/java/NumberText.h"
#include "engine/java/Text.h"

namespace ostrel::java {

namespace {

// Java's text form of a float or double: "2.0", "0.1", "NaN".
template <class F>
std::string JavaNumber(F v) {
  // NaN and the infinities are handled first: their texts hold neither "." nor "e" and would
  // otherwise gain a ".0".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::string text = ShortestText(v);
  // A whole number such as 2 comes back as "2" and becomes "2.0"; "1e+20" already has an exponent
  // and stays as it is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Reads one type at pos and leaves pos just behind it. In "Ljava/lang/String;I" the ';' is at 17,
// so pos ends at 18, on the 'I'.
Type ParseType(std::string_view jni, size_t& pos) {
  if (pos >= jni.size()) throw std::invalid_argument("truncated JNI signature: " + std::string(jni));
  const char c = jni[pos++];
  switch (c) {
    case 'V':
      return {Type::Kind::Void, {}};
    case 'Z':
      return {Type::Kind::Boolean, {}};
    case 'I':
      return {Type::Kind::Int, {}};
    case 'J':
      return {Type::Kind::Long, {}};
    case 'F':
      return {Type::Kind::Float, {}};
    case 'D':
      return {Type::Kind::Double, {}};
    case 'L': {
      const size_t end = jni.find(';', pos);
      if (end == std::string_view::npos)
        throw std::invalid_argument("unterminated class in " + std::string(jni));
      std::string name(jni.substr(pos, end - pos));
      // Registry names use dots, so the slashes must go before className can be compared with
      // them.
      for (char& ch : name)
        if (ch == '/') ch = '.';
      pos = end + 1;
      return {Type::Kind::Object, std::move(name)};
    }
    default:
      // Arrays, byte, char and short ('[', 'B', 'C', 'S') end up here too.
      throw std::invalid_argument(Cat("unsupported JNI type '", c, "' in ", jni));
  }
}

}  // namespace

namespace {
// The names handed out by reference, made once: the primitives in Type::Kind order, then the
// ones only values have.
enum KeptName { kVoid, kBoolean, kInt, kLong, kFloat, kDouble, kNull, kString, kUnknown };
// The enum value is the index, so kNames and KeptName must change together. The strings are
// static, so the references stay valid after the call.
const std::string& Kept(KeptName name) {
  static const std::string kNames[] = {"void", "boolean",          "int", "long", "float", "double",
                                       "null", "java.lang.String", "?"};
  return kNames[name];
}
}  // namespace

const std::string& Type::Name() const {
  if (kind == Kind::Object) return className;
  // The cast works only while Type::Kind lists void to double in the same order as KeptName.
  return kind <= Kind::Double ? Kept(static_cast<KeptName>(kind)) : Kept(kUnknown);
}

// For "(Ljava/lang/String;I)V" pos goes from 1 to 19 after the String and 20 after the int, where
// ')' ends the loop; the result is read at 21 and pos ends at 22, the text's length. Malformed
// text throws std::invalid_argument.
Signature Signature::Parse(std::string_view jni) {
  Signature sig;
  size_t pos = 0;
  if (jni.empty() || jni[pos++] != '(')
    throw std::invalid_argument("JNI signature must start with '(': " + std::string(jni));
  while (pos < jni.size() && jni[pos] != ')') {
    Type t = ParseType(jni, pos);
    if (t.kind == Type::Kind::Void) throw std::invalid_argument("void parameter in " + std::string(jni));
    sig.params.push_back(std::move(t));
  }
  // The loop also stops at the end of the text, so this tells a closed list from a cut-off one.
  if (pos >= jni.size()) throw std::invalid_argument("missing ')' in " + std::string(jni));
  ++pos;
  sig.result = ParseType(jni, pos);
  // One result type must use up the text: "()II" is refused.
  if (pos != jni.size()) throw std::invalid_argument("trailing text in " + std::string(jni));
  return sig;
}

// Meant for reading, not for parsing back: "(java.lang.String, int) -> void".
std::string Signature::ToString() const {
  std::string s = "(";
  for (size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + params[i].Name();
  return s + ") -> " + result.Name();
}

// The base is initialised before javaClass_, so the message is built while javaClass still has its
// text.
Exception::Exception(std::string javaClass, const std::string& message)
    : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}

namespace {
// Being noreturn, it lets the readers below end without a return value. Reading an int as long
// gives "int cannot be read as long".
[[noreturn]] void CastFail(const Value& v, std::string_view wanted) {
  throw Exception("java.lang.ClassCastException", Cat(v.TypeName(), " cannot be read as ", wanted));
}
}  // namespace

// The primitive readers take only their own kind: an Int is not widened by AsLong, and null
// throws.
bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  CastFail(*this, "boolean");
}
int32_t Value::AsInt() const {
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  CastFail(*this, "int");
}
int64_t Value::AsLong() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  CastFail(*this, "long");
}
float Value::AsFloat() const {
  if (auto* f = std::get_if<float>(&v_)) return *f;
  CastFail(*this, "float");
}
double Value::AsDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  CastFail(*this, "double");
}
std::string Value::AsString() const {
  return std::string(AsStringView());
}
// The view points into this Value's own string and is good only while the Value lives unchanged.
// Null reads as empty text, so a caller who must tell the two apart asks IsNull.
std::string_view Value::AsStringView() const {
  if (auto* s = std::get_if<RecycledString>(&v_)) return *s;
  if (IsNull()) return {};
  CastFail(*this, "java.lang.String");
}
// Null gives an empty Object, which callers test before use.
Object Value::AsObject() const {
  if (auto* o = std::get_if<Object>(&v_)) return *o;
  if (IsNull()) return {};
  CastFail(*this, "an object");
}

const std::string& Value::TypeName() const {
  switch (kind()) {
    case Kind::Null:
      return Kept(kNull);
    case Kind::Boolean:
      return Kept(kBoolean);
    case Kind::Int:
      return Kept(kInt);
    case Kind::Long:
      return Kept(kLong);
    case Kind::Float:
      return Kept(kFloat);
    case Kind::Double:
      return Kept(kDouble);
    case Kind::String:
      return Kept(kString);
    case Kind::Object:
      // The object's own class name, not the declared type it was passed as.
      return std::get<Object>(v_).ClassName();
  }
  return Kept(kUnknown);
}

// Null prints as "null" here, while AsString gives empty text for it.
std::string Value::ToString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return std::get<bool>(v_) ? "true" : "false";
    case Kind::Int:
      return std::to_string(std::get<int32_t>(v_));
    case Kind::Long:
      return std::to_string(std::get<int64_t>(v_));
    case Kind::Float:
      // Formatted as a float on purpose of the digits: 0.1f gives "0.1", but widened to double it
      // would print 0.10000000149011612.
      return JavaNumber(std::get<float>(v_));
    case Kind::Double:
      return JavaNumber(std::get<double>(v_));
    case Kind::String:
      return std::string(std::get<RecycledString>(v_));
    case Kind::Object:
      return std::get<Object>(v_).ToString();
  }
  return "?";
}

}  // namespace ostrel::java
