#pragma once
// Java interop: classes by full name, static and instance calls with boxed values, interface
// proxies, runnables, and the call recording that tests check. On a phone this sits on JNI; on
// desktop an in-process runtime answers with C++ implementations registered under the Java names.
// Every call here is safe from any thread unless its comment says otherwise; what a Java method
// does on a given thread is that library's business, exactly as on a phone.
//
// Sections: [Types] [Errors] [Object] [Value] [Class] [Proxies] [Threads] [Recording]
//
//   java::Class sdk = java::Class::Find("com.example.Sdk");   // absent when not registered
//   if (sdk) sdk.CallStatic("logEvent", 42, bundle.object());  // (int, android.os.Bundle)
//   bool ready = sdk.CallStatic("isReady").AsBool();
//
// Overloads are chosen by the boxed argument types exactly as a JNI signature built from them
// would be: an `int` argument matches only an `int` parameter (never `long` or `java.lang.Object`),
// a string matches `java.lang.String`, `CharSequence` or `Object`, an object matches its class, its
// superclasses and its interfaces, and null matches any reference parameter (the most specific
// overload wins; unrelated ones are ambiguous). A call that matches no overload throws
// `java.lang.NoSuchMethodError`, as the phone would, and is recorded with its error.
//
// The program starts the runtime at start-up (java::Runtime in src/engine/java/Runtime.h); until
// then every class reads as absent and there is no current activity.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Callback.h"
#include "platform/RecycledMemory.h"

namespace ostrel::java {

class Value;
struct ClassDef;
namespace detail {
struct ObjectCore;
struct ObjectAccess;
}  // namespace detail

// [Types] -------------------------------------------------------------------------------------
// The Java type of a parameter, result, field or boxed value.
struct Type {
  enum class Kind : uint8_t { Void, Boolean, Int, Long, Float, Double, Object };
  Kind kind = Kind::Void;
  std::string className;  // dotted, for Kind::Object: "java.lang.String", "android.os.Bundle"

  bool IsReference() const { return kind == Kind::Object; }
  // "void", "boolean", "int", "long", "float", "double", or the class name. Lives as long as the
  // type does.
  const std::string& Name() const;
  bool operator==(const Type&) const = default;
};

// A method signature in JNI form, e.g. "(Ljava/lang/String;I)V". Throws std::invalid_argument on
// malformed text (a programming error of the class that declares it).
struct Signature {
  std::vector<Type> params;
  Type result;
  static Signature Parse(std::string_view jni);
  std::string ToString() const;  // "(java.lang.String, int) -> void"
};

// [Errors] ------------------------------------------------------------------------------------
// A Java exception reaching C++: a missing method, a failed cast, or an error thrown by a library.
class Exception : public std::runtime_error {
 public:
  Exception(std::string javaClass, const std::string& message);
  // The Java class of the exception, e.g. "java.lang.NoSuchMethodError".
  const std::string& javaClass() const { return javaClass_; }

 private:
  std::string javaClass_;
};

// [Object] ------------------------------------------------------------------------------------
// A reference to a Java object; empty means null. Copies refer to the same object; the object
// lives while any reference (in C++ or held by a library) does.
class Object {
 public:
  Object() = default;
  Object(std::nullptr_t) {}

  explicit operator bool() const { return core_ != nullptr; }
  bool IsNull() const { return core_ == nullptr; }
  // Full class name; for a proxy, the interface it implements. "null" for null.
  const std::string& ClassName() const;
  // True when the object's class is `name`, extends it or implements it. False for null.
  bool IsInstanceOf(std::string_view name) const;
  bool IsProxy() const;

  // Instance call; the overload is chosen by argument types. Throws Exception (null object, no
  // such method, or an error from the method). Runs on the calling thread.
  template <class... A>
  Value Call(std::string_view method, A&&... args) const;
  Value CallWith(std::string_view method, std::span<const Value> args) const;

  // Instance fields (e.g. PackageInfo.firstInstallTime). Throws NoSuchFieldError when undeclared.
  Value Get(std::string_view field) const;
  void Set(std::string_view field, Value value) const;

  // "ClassName@id", the default text form of a Java object.
  std::string ToString() const;

  // Identity, as Java's `==`.
  bool operator==(const Object& other) const { return core_ == other.core_; }

 private:
  friend struct detail::ObjectAccess;
  explicit Object(std::shared_ptr<detail::ObjectCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::ObjectCore> core_;
};

// [Value] -------------------------------------------------------------------------------------
// Text that values and the framework's entries keep: calls box and drop it many times a frame, so
// its blocks are recycled rather than taken from the heap each time.
using RecycledString = std::basic_string<char, std::char_traits<char>, RecycledAllocator<char>>;

// A boxed Java value: null, boolean, int, long, float, double, String or an object reference.
// The C++ type picks the Java type: `int` is int, `int64_t` is long, `float` is float, `double`
// is double, text is String. Value type; any thread.
class Value {
 public:
  enum class Kind : uint8_t { Null, Boolean, Int, Long, Float, Double, String, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : v_(v) {}
  Value(int32_t v) : v_(v) {}
  Value(int64_t v) : v_(v) {}
  // `long long` where it is not int64_t (a 5LL literal on 64-bit Linux) is a long too.
  template <class T>
  requires(std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>) Value(T v)
      : v_(static_cast<int64_t>(v)) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const std::string& v) : v_(RecycledString(v)) {}
  Value(std::string_view v) : v_(RecycledString(v)) {}
  Value(const char* v) : v_(v ? Storage(RecycledString(v)) : Storage()) {}
  Value(RecycledString v) : v_(std::move(v)) {}
  Value(Object o) : v_(o ? Storage(std::move(o)) : Storage()) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }

  // Strict reads, as a typed JNI call: a value of another Java type throws
  // `java.lang.ClassCastException` (an int does not read as a long).
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  // A String, or "" for null. Anything else throws.
  std::string AsString() const;
  // The same without a copy; valid while this value lives unchanged.
  std::string_view AsStringView() const;
  // An object reference, or null for null. A String throws: read it with AsString.
  Object AsObject() const;

  // The Java type of the boxed value: "boolean", "int", ..., "java.lang.String", the object's
  // class name, or "null". Lives as long as the value does.
  const std::string& TypeName() const;
  // Default text form: "true", "42", "1.5", the text itself, "null", or Object::ToString().
  std::string ToString() const;

  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, RecycledString, Object>;
  Storage v_;
};

using Args = std::span<const Value>;

// [Class] -------------------------------------------------------------------------------------
// A handle to a Java class. Absent (false) when no class of that name is registered, so callers
// can disable what needs it, as the game does when a library is missing.
class Class {
 public:
  Class() = default;
  // The class or interface by full dotted name; absent when unknown. Any thread.
  static Class Find(std::string_view name);

  explicit operator bool() const { return def_ != nullptr; }
  const std::string& Name() const;

  // Static call; the overload is chosen by argument types. Throws Exception. Calling thread.
  template <class... A>
  Value CallStatic(std::string_view method, A&&... args) const;
  Value CallStaticWith(std::string_view method, std::span<const Value> args) const;

  // `new` with the constructor chosen by argument types. Throws Exception.
  template <class... A>
  Object New(A&&... args) const;
  Object NewWith(std::span<const Value> args) const;

  // Static fields (e.g. the player's `currentActivity`). Throws NoSuchFieldError when undeclared.
  Value GetStatic(std::string_view field) const;
  void SetStatic(std::string_view field, Value value) const;

 private:
  friend struct detail::ObjectAccess;
  std::shared_ptr<const ClassDef> def_;
};

// `new className(args...)`; throws `java.lang.ClassNotFoundException` when the class is unknown.
template <class... A>
Object New(std::string_view className, A&&... args);

// [Proxies] -----------------------------------------------------------------------------------
// An object that Java code sees as an implementation of a named interface. Its methods arrive at
// the handler by name with boxed arguments, on whatever thread the library calls them; the
// handler runs there, synchronously, and its result goes back to Java. When the interface is
// registered, every invocation is checked against its declared methods first. A small handler
// lives inside the proxy, so making one takes no heap.
using ProxyHandler = Callback<Value(std::string_view method, Args args)>;

// Any thread. A handler that throws hands its exception to the Java caller.
Object MakeProxy(std::string_view interfaceName, ProxyHandler handler);

// A proxy built method by method. A method without a handler answers null (void).
class ProxyBuilder {
 public:
  explicit ProxyBuilder(std::string interfaceName) : interface_(std::move(interfaceName)) {}
  ProxyBuilder& On(std::string method, std::function<Value(Args)> handler);
  ProxyBuilder& On(std::string method, std::function<void()> handler);
  Object Build() const;

 private:
  std::string interface_;
  std::vector<std::pair<std::string, std::function<Value(Args)>>> methods_;
};

// A `java.lang.Runnable` whose `run()` calls `fn` on the thread that runs it, each time it runs.
// Made per post (a runnable is an object of its own), so it comes from recycled blocks.
Object MakeRunnable(Callback<void()> fn);

// [Threads] -----------------------------------------------------------------------------------
// Names of threads as calls record them: "main" (the game's), "ui" (the activity's), the names
// that libraries give their workers, and "thread-N" for any other thread. Any thread.
const std::string& ThisThreadName();
void SetThisThreadName(std::string name);
bool IsMainThread();

// [Recording] ---------------------------------------------------------------------------------
// One call across the interop boundary, as tests check it.
struct CallRecord {
  enum class Kind : uint8_t {
    Static,       // Class.method(...) from C++ or from a library
    Instance,     // object.method(...)
    Constructor,  // new Class(...)
    Proxy,        // a library invoking a C++ proxy's method
    FieldGet,
    FieldSet,
  };
  Kind kind = Kind::Static;
  std::string className;               // for a proxy: its interface
  std::string method;                  // "<init>" for constructors, the field name for fields
  std::vector<std::string> argTypes;   // Java types of the boxed arguments, as Value::TypeName
  std::vector<std::string> argValues;  // their text forms
  std::string thread;                  // ThisThreadName() of the calling thread
  std::thread::id threadId;
  std::string error;  // set when the call did not resolve (no such method, ...)

  // "com.example.Sdk.logEvent(int, android.os.Bundle)".
  std::string Signature() const;
  // Signature plus values and thread: "[main] static com.example.Sdk.logEvent(int 42, ...)".
  std::string ToString() const;
};

// Records every call made while it lives, in the order the calls began, from all threads. Several
// recordings may be active at once; each sees every call. Any thread.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  std::vector<CallRecord> Calls() const;
  // Calls to one class, optionally one method, in order.
  std::vector<CallRecord> CallsTo(std::string_view className, std::string_view method = {}) const;
  // Signature() of each call of `kind`, in order: compact lists for test assertions.
  std::vector<std::string> Signatures(CallRecord::Kind kind) const;
  void Clear();
  // Waits (real time, for calls made on other threads) until `count` calls match; false on timeout.
  bool WaitForCalls(std::string_view className, std::string_view method, size_t count,
                    double timeoutSeconds = 2.0) const;

  struct State;  // the runtime's side of a recording

 private:
  std::shared_ptr<State> state_;
};

// ---------------------------------------------------------------------------------------------
// Template definitions.
template <class... A>
Value Object::Call(std::string_view method, A&&... args) const {
  const Value boxed[] = {Value(), Value(std::forward<A>(args))...};
  return CallWith(method, std::span<const Value>(boxed + 1, sizeof...(A)));
}

template <class... A>
Value Class::CallStatic(std::string_view method, A&&... args) const {
  const Value boxed[] = {Value(), Value(std::forward<A>(args))...};
  return CallStaticWith(method, std::span<const Value>(boxed + 1, sizeof...(A)));
}

template <class... A>
Object Class::New(A&&... args) const {
  const Value boxed[] = {Value(), Value(std::forward<A>(args))...};
  return NewWith(std::span<const Value>(boxed + 1, sizeof...(A)));
}

Object NewObject(std::string_view className, std::span<const Value> args);

template <class... A>
Object New(std::string_view className, A&&... args) {
  const Value boxed[] = {Value(), Value(std::forward<A>(args))...};
  return NewObject(className, std::span<const Value>(boxed + 1, sizeof...(A)));
}

}  // namespace ostrel::java
