// The class registry: classes by name, assignability, and objects of C++-implemented classes.
#include <shared_mutex>
#include <unordered_map>

#include "engine/java/Internal.h"

namespace ostrel::java {

namespace {

// Looked up by the caller's text as it is, so a lookup makes no key.
struct NameHash {
  using is_transparent = void;
  // std::hash gives a std::string and a string_view of the same characters the same result, so
  // stored keys and lookup text land in one bucket. The map needs both this struct's
  // is_transparent and std::equal_to<> for find to accept a string_view.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Registry {
  std::shared_mutex mutex;
  // Definitions are shared and const: replacing or erasing an entry drops only the map's
  // reference, so code already holding a ClassDef can go on using it.
  std::unordered_map<std::string, std::shared_ptr<const ClassDef>, NameHash, std::equal_to<>> classes;
};

Registry& TheRegistry() {
  static Registry* r = new Registry();  // outlives every thread that may still look a class up
  return *r;
}

// Ids start at 1 and the counter is not reset when classes are unregistered, so numbers are not
// reused after a restart of the runtime.
std::atomic<uint64_t> g_nextObjectId{1};

}  // namespace

namespace detail {
// className is used only when cls is null; otherwise the name comes from the definition.
std::shared_ptr<ObjectCore> NewCore(std::shared_ptr<const ClassDef> cls, std::string_view className) {
  // Objects such as a call's Bundle come and go many times a frame: their blocks are recycled.
  auto core = MakeRecycledShared<ObjectCore>();
  // Has to come before the move below, which leaves cls null.
  if (!cls) core->unregisteredName = className;
  core->cls = std::move(cls);
  core->id = g_nextObjectId.fetch_add(1);
  return core;
}
}  // namespace detail

// Searches this class's own fields, not those of superName. The pointer leads into the fields
// vector, so it is good only while the ClassDef is held.
const FieldDef* ClassDef::FindField(std::string_view field, bool isStatic) const {
  for (const FieldDef& f : fields)
    if (f.name == field && f.isStatic == isStatic) return &f;
  return nullptr;
}

ClassBuilder::ClassBuilder(std::string name) : def_(std::make_shared<ClassDef>()) {
  def_->name = std::move(name);
}

// Only the name is stored. IsAssignable looks it up when asked, so the superclass may be
// registered after its subclass.
ClassBuilder& ClassBuilder::Extends(std::string superName) {
  def_->superName = std::move(superName);
  return *this;
}
ClassBuilder& ClassBuilder::Implements(std::string interfaceName) {
  def_->interfaces.push_back(std::move(interfaceName));
  return *this;
}
ClassBuilder& ClassBuilder::AsInterface() {
  def_->isInterface = true;
  return *this;
}
// Kept as a method named "<init>". Each call appends, so constructors with different signatures
// stand side by side.
ClassBuilder& ClassBuilder::Constructor(std::string_view sig, ConstructorFn fn) {
  MethodDef m{"<init>", Signature::Parse(sig), false, false, nullptr};
  if (m.sig.result.kind != Type::Kind::Void) throw std::invalid_argument("constructor must return void");
  // The wrapper gives a ConstructorFn the shape of a method; its empty Value is the null that
  // Accepts wants for void.
  m.fn = [fn = std::move(fn)](const Object& self, Args args) {
    fn(self, args);
    return Value();
  };
  def_->methods.push_back(std::move(m));
  return *this;
}
ClassBuilder& ClassBuilder::Static(std::string name, std::string_view sig, StaticFn fn) {
  def_->methods.push_back(MethodDef{std::move(name), Signature::Parse(sig), true, false,
                                    [fn = std::move(fn)](const Object&, Args args) { return fn(args); }});
  return *this;
}
ClassBuilder& ClassBuilder::Method(std::string name, std::string_view sig, MethodFn fn) {
  def_->methods.push_back(MethodDef{std::move(name), Signature::Parse(sig), false, false, std::move(fn)});
  return *this;
}
// The entry has its last flag set and no function, so there is nothing to call in it.
ClassBuilder& ClassBuilder::Abstract(std::string name, std::string_view sig) {
  def_->methods.push_back(MethodDef{std::move(name), Signature::Parse(sig), false, true, nullptr});
  return *this;
}
ClassBuilder& ClassBuilder::Field(std::string name, std::string_view typeSig) {
  // Parse reads only whole signatures, so an empty parameter list is put in front: "I" becomes
  // "()I" and the result type is the field's type.
  Signature sig = Signature::Parse(std::string("()") + std::string(typeSig));
  def_->fields.push_back(FieldDef{std::move(name), sig.result, false});
  return *this;
}
ClassBuilder& ClassBuilder::StaticField(std::string name, std::string_view typeSig, Value initial) {
  Signature sig = Signature::Parse(std::string("()") + std::string(typeSig));
  // The check runs before def_ is touched, so a refused value adds neither the static nor the
  // field.
  if (!Accepts(sig.result, initial)) throw std::invalid_argument("initial value does not fit field " + name);
  // The key is copied here, because name is moved away only on the next line.
  def_->statics[name] = std::move(initial);
  def_->fields.push_back(FieldDef{std::move(name), sig.result, true});
  return *this;
}

// Hands the definition to the registry and leaves def_ null, so the builder can't be used
// afterwards. A class already registered under the name is replaced.
void ClassBuilder::Register() {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  std::string name = def_->name;
  r.classes[name] = std::move(def_);
}

// The shared_ptr is copied under the lock, so the result outlives a later UnregisterClass.
std::shared_ptr<const ClassDef> FindClassDef(std::string_view name) {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  auto it = r.classes.find(name);
  return it == r.classes.end() ? nullptr : it->second;
}

void UnregisterClass(std::string_view name) {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  if (auto it = r.classes.find(name); it != r.classes.end()) r.classes.erase(it);
}

void UnregisterAllClasses() {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  r.classes.clear();
}

bool IsAssignable(std::string_view fromClass, std::string_view toClass) {
  if (fromClass == toClass || toClass == "java.lang.Object") return true;
  if (fromClass == "java.lang.String") return toClass == "java.lang.CharSequence";
  auto def = FindClassDef(fromClass);
  if (!def) return false;
  for (const std::string& i : def->interfaces)
    if (IsAssignable(i, toClass)) return true;
  return !def->superName.empty() && IsAssignable(def->superName, toClass);
}

// Kinds must match exactly, with no widening: for a "J" type Value(0) is refused and
// Value(int64_t{0}) fits.
bool Accepts(const Type& type, const Value& value) {
  using K = Value::Kind;
  switch (type.kind) {
    case Type::Kind::Void:
      return value.IsNull();
    case Type::Kind::Boolean:
      return value.kind() == K::Boolean;
    case Type::Kind::Int:
      return value.kind() == K::Int;
    case Type::Kind::Long:
      return value.kind() == K::Long;
    case Type::Kind::Float:
      return value.kind() == K::Float;
    case Type::Kind::Double:
      return value.kind() == K::Double;
    case Type::Kind::Object:
      // Null fits any object type, String included, while the primitive cases above refuse it.
      if (value.IsNull()) return true;
      if (value.kind() == K::String) return IsAssignable("java.lang.String", type.className);
      if (value.kind() == K::Object) return IsAssignable(value.AsObject().ClassName(), type.className);
      return false;
  }
  return false;
}

// Attaches the given state directly and does not call "<init>", so the caller supplies what a
// constructor would have set.
Object MakeObject(std::string_view className, std::shared_ptr<NativeState> state) {
  auto def = FindClassDef(className);
  if (!def) throw Exception("java.lang.ClassNotFoundException", std::string(className));
  auto core = detail::NewCore(def, def->name);
  // No lock is taken, since no other thread can reach the core before it is wrapped.
  core->native = std::move(state);
  return detail::ObjectAccess::Wrap(std::move(core));
}

void SetNativeState(const Object& object, std::shared_ptr<NativeState> state) {
  const auto& core = detail::ObjectAccess::Core(object);
  if (!core) throw Exception("java.lang.NullPointerException", "native state on null");
  std::lock_guard lock(core->mutex);
  core->native = std::move(state);
}

// Unlike SetNativeState, a null object gives null here instead of an exception. The returned
// reference keeps the state alive even if another thread replaces it.
std::shared_ptr<NativeState> GetNativeStateBase(const Object& object) {
  const auto& core = detail::ObjectAccess::Core(object);
  if (!core) return nullptr;
  std::lock_guard lock(core->mutex);
  return core->native;
}

}  // namespace ostrel::java
