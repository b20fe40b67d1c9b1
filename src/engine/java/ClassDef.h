#pragma once
// The class registry of the in-process Java runtime: how C++ implements a Java class under its
// real name (the Android framework pieces, the desktop libraries, fakes in tests). Registering and
// looking up are safe from any thread; a class is immutable once registered.
//
//   ClassBuilder("com.example.Sdk")
//       .Static("isReady", "()Z", [](Args) { return Value(true); })
//       .Static("logEvent", "(ILandroid/os/Bundle;)V", [](Args a) { ...; return Value(); })
//       .Register();
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Java.h"

namespace ostrel::java {

// C++ state behind an object of a class implemented in C++ (a Bundle's entries, an Intent's
// fields). Guard it yourself when the object is shared between threads.
struct NativeState {
  virtual ~NativeState() = default;
};

// Implementations run on the calling thread. They may throw Exception to raise a Java exception.
using StaticFn = std::function<Value(Args args)>;
using MethodFn = std::function<Value(const Object& self, Args args)>;
using ConstructorFn = std::function<void(const Object& self, Args args)>;

struct MethodDef {
  std::string name;  // "<init>" for constructors
  Signature sig;
  bool isStatic = false;
  bool isAbstract = false;  // an interface method, answered by a proxy
  MethodFn fn;              // self is null for static methods
};

struct FieldDef {
  std::string name;
  Type type;
  bool isStatic = false;
};

struct ClassDef {
  std::string name;
  std::string superName;  // empty: java.lang.Object
  std::vector<std::string> interfaces;
  bool isInterface = false;
  std::vector<MethodDef> methods;
  std::vector<FieldDef> fields;

  // Static field values, set by Register from the declared initial values.
  mutable std::mutex staticMutex;
  mutable std::map<std::string, Value, std::less<>> statics;

  const FieldDef* FindField(std::string_view field, bool isStatic) const;
};

class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name);
  ClassBuilder& Extends(std::string superName);
  ClassBuilder& Implements(std::string interfaceName);
  ClassBuilder& AsInterface();
  // Signatures are JNI text; a malformed one throws std::invalid_argument at once.
  ClassBuilder& Constructor(std::string_view sig, ConstructorFn fn);
  ClassBuilder& Static(std::string name, std::string_view sig, StaticFn fn);
  ClassBuilder& Method(std::string name, std::string_view sig, MethodFn fn);
  ClassBuilder& Abstract(std::string name, std::string_view sig);
  ClassBuilder& Field(std::string name, std::string_view typeSig);
  ClassBuilder& StaticField(std::string name, std::string_view typeSig, Value initial = {});
  // Publishes the class, replacing one of the same name. The builder is empty afterwards.
  void Register();

 private:
  std::shared_ptr<ClassDef> def_;
};

std::shared_ptr<const ClassDef> FindClassDef(std::string_view name);
void UnregisterClass(std::string_view name);
void UnregisterAllClasses();
// Java assignability by name: same class, a superclass, an implemented interface, or Object.
bool IsAssignable(std::string_view fromClass, std::string_view toClass);
// Whether a boxed value may be passed where `type` is declared (the overload rule of Java.h).
bool Accepts(const Type& type, const Value& value);

// Objects of C++-implemented classes.
// A new object of a registered class without running a Java constructor, for methods that return
// objects they build themselves. Throws ClassNotFoundException for an unknown class.
Object MakeObject(std::string_view className, std::shared_ptr<NativeState> state = nullptr);
void SetNativeState(const Object& object, std::shared_ptr<NativeState> state);
std::shared_ptr<NativeState> GetNativeStateBase(const Object& object);
// The object's native state as T, or null when it has none or another kind.
template <class T>
std::shared_ptr<T> GetNativeState(const Object& object) {
  return std::dynamic_pointer_cast<T>(GetNativeStateBase(object));
}
// The native state as T; throws Exception (IllegalStateException) when missing: for methods of
// the class that owns that state.
template <class T>
T& Native(const Object& self) {
  auto state = GetNativeState<T>(self);
  if (!state)
    throw Exception("java.lang.IllegalStateException", "object has no native state: " + self.ToString());
  return *state;
}

}  // namespace ostrel::java
