// Calls across the interop boundary: overload resolution, static, instance and constructor
// calls, fields, and proxies. Every call is recorded before it runs, so records keep call order.

#include <array>
#include <cstdio>

#include "engine/java/Internal.h"
#include "engine/java/Text.h"

namespace ostrel::java {

using detail::ObjectAccess;
using detail::ObjectCore;

namespace {

// Type names only, for error text: two arguments give "(A, B)", none gives "()".
std::string ArgList(Args args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].TypeName();
  return s + ")";
}

// A short list held in place, going to the heap only past its first N entries: a call's overloads
// and the classes that hold them, made on every call.
template <class T, size_t N>
class ShortList {
 public:
  // Entries fill `inline_` first and then `more_`, so with N = 8 the ninth entry lands in
  // `more_[0]`. Nothing is ever removed, which keeps insertion order equal to index order.
  void push_back(T v) {
    if (size_ < N)
      inline_[size_] = std::move(v);
    else
      more_.push_back(std::move(v));
    ++size_;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // No range check: `i` must be below size(). The reference may go stale at the next push_back,
  // since `more_` can reallocate.
  const T& operator[](size_t i) const { return i < N ? inline_[i] : more_[i - N]; }

 private:
  std::array<T, N> inline_{};
  size_t size_ = 0;
  std::vector<T> more_;
};

// The classes whose methods a resolved call points into, held until the call returns.
using KeptClasses = ShortList<std::shared_ptr<const ClassDef>, 4>;
using Candidates = ShortList<const MethodDef*, 8>;

// Methods named `name` of `def` and its supertypes, most derived first.
void CollectMethods(const std::shared_ptr<const ClassDef>& def, std::string_view name, bool wantStatic,
                    Candidates& out, KeptClasses& keep) {
  // An unregistered supertype arrives here as null and ends that branch of the walk without an
  // error.
  if (!def) return;
  // `out` receives raw pointers into `def->methods`, so the class has to be held for as long as
  // they are used. FindClassDef's result is otherwise a temporary of the recursive call.
  keep.push_back(def);
  for (const MethodDef& m : def->methods)
    if (m.name == name && m.isStatic == wantStatic) out.push_back(&m);
  if (name == "<init>") return;  // constructors are not inherited
  // The whole superclass chain comes before this class's interfaces. Resolve relies on that order
  // to let an implementation hide the declaration it overrides. An interface reached by two paths
  // is listed twice.
  if (!def->superName.empty()) CollectMethods(FindClassDef(def->superName), name, wantStatic, out, keep);
  for (const std::string& i : def->interfaces) CollectMethods(FindClassDef(i), name, wantStatic, out, keep);
}

// True when every parameter of `a` may be passed where `b` takes the same position.
bool MoreSpecific(const MethodDef& a, const MethodDef& b) {
  // Indexes both lists by the length of `a`, so the two must take the same number of parameters.
  // Resolve ensures it by comparing each candidate with the argument count first.
  for (size_t i = 0; i < a.sig.params.size(); ++i) {
    const Type& pa = a.sig.params[i];
    const Type& pb = b.sig.params[i];
    // Primitives have to be of the same kind, with no widening between them, and a primitive is
    // never more specific than a reference or the reverse.
    if (pa.IsReference() != pb.IsReference()) return false;
    if (pa.IsReference() ? !IsAssignable(pa.className, pb.className) : pa.kind != pb.kind) return false;
  }
  return true;
}

// The overload the boxed arguments select, or null with `error` set.
const MethodDef* Resolve(const std::shared_ptr<const ClassDef>& def, std::string_view name, bool wantStatic,
                         Args args, KeptClasses& keep, std::string& error) {
  // Picks in one pass: candidates that cannot take the arguments drop out, the rest score one
  // point per parameter whose type name equals the argument's own, and equal scores go to the more
  // specific signature. The result points into a class held by `keep`, so the caller must keep
  // that list alive until the method has returned.
  Candidates candidates;
  CollectMethods(def, name, wantStatic, candidates, keep);
  const MethodDef* best = nullptr;
  // Below any real score, so that a candidate that fits only through supertypes, scoring 0, can
  // still be chosen.
  int bestScore = -1;
  bool ambiguous = false;
  for (size_t c = 0; c < candidates.size(); ++c) {
    const MethodDef* m = candidates[c];
    if (m->sig.params.size() != args.size()) continue;
    bool fits = true;
    int score = 0;
    for (size_t i = 0; i < args.size() && fits; ++i) {
      fits = Accepts(m->sig.params[i], args[i]);
      // An exact type outranks a supertype: for one String argument, f(String) scores 1 and
      // f(Object) scores 0, so f(String) wins whichever is listed first.
      if (m->sig.params[i].Name() == args[i].TypeName()) ++score;
    }
    if (!fits) continue;
    // A derived class's method of the same signature overrides the inherited one.
    if (best && best->sig.params == m->sig.params) continue;
    if (score > bestScore) {
      best = m;
      bestScore = score;
      ambiguous = false;
    } else if (score == bestScore) {
      // As Java does for null arguments: the most specific overload wins.
      if (MoreSpecific(*m, *best)) {
        best = m;
        ambiguous = false;
      } else if (!MoreSpecific(*best, *m)) {
        // Neither signature is narrower. With two String arguments, f(String, Object) and
        // f(Object, String) both score 1 and neither can stand in for the other, so the call is
        // refused unless a later candidate beats them.
        ambiguous = true;
      }
    }
  }
  if (best && !ambiguous) return best;
  const std::string where = Cat(def ? def->name : "?", ".", name, ArgList(args));
  if (!best) {
    std::string known;
    // Lists every method of that name, including those with another argument count, so the message
    // shows what the call could have matched.
    for (size_t c = 0; c < candidates.size(); ++c) known += "\n  declared: " + candidates[c]->sig.ToString();
    error = (candidates.empty() ? "no method " : "no overload accepts ") + where + known;
    return nullptr;
  }
  error = "ambiguous call " + where;
  return nullptr;
}

Value CheckResult(const MethodDef& m, std::string_view className, Value result) {
  // Checks after the method has run, so its side effects stand even when this throws.
  if (!Accepts(m.sig.result, result))
    throw Exception("java.lang.Error", Cat(className, ".", m.name, " declared ", m.sig.result.Name(),
                                           " but returned ", result.TypeName()));
  return result;
}

// Climbs superclasses only and does not look at interfaces; the most derived declaration wins.
// `owner` may be null; otherwise it receives the class that declares the field, which is where a
// static's value is stored.
const FieldDef* FindFieldDef(std::shared_ptr<const ClassDef> def, std::string_view field, bool isStatic,
                             std::shared_ptr<const ClassDef>* owner) {
  while (def) {
    if (const FieldDef* f = def->FindField(field, isStatic)) {
      if (owner) *owner = def;
      return f;
    }
    def = def->superName.empty() ? nullptr : FindClassDef(def->superName);
  }
  return nullptr;
}

// What a declared instance field reads as before its first write: false or zero for the primitives
// listed, an empty Value for other types.
Value DefaultOf(const Type& t) {
  switch (t.kind) {
    case Type::Kind::Boolean:
      return Value(false);
    case Type::Kind::Int:
      return Value(0);
    case Type::Kind::Long:
      return Value(int64_t{0});
    case Type::Kind::Float:
      return Value(0.0f);
    case Type::Kind::Double:
      return Value(0.0);
    default:
      return Value();
  }
}

// Takes a finished record, so callers pay for building it even when nothing is recording, unless
// they test the counter themselves.
void RecordFailure(CallRecord rec, const std::string& error) {
  rec.error = error;
  if (detail::g_activeRecordings.load() > 0) detail::Record(std::move(rec));
}

// The counter is tested before MakeRecord, because that turns every argument into text. With no
// recording active, a call costs one atomic load here.
void RecordCall(CallRecord::Kind kind, std::string_view cls, std::string_view method, Args args) {
  if (detail::g_activeRecordings.load() > 0) detail::Record(detail::MakeRecord(kind, cls, method, args));
}

// With a registered interface the call is resolved and its result checked as for a real method,
// though the handler runs in place of the method found. With an unregistered one there is nothing
// to check against, so any method name and result pass through.
Value InvokeProxy(const std::shared_ptr<ObjectCore>& core, std::string_view method, Args args) {
  KeptClasses keep;
  if (core->cls) {
    std::string error;
    const MethodDef* m = Resolve(core->cls, method, false, args, keep, error);
    if (!m) {
      // CallWith may still answer this failure for toString, hashCode or equals, so the record's
      // text is built only when something is recording.
      if (detail::g_activeRecordings.load() > 0)
        RecordFailure(detail::MakeRecord(CallRecord::Kind::Proxy, core->className(), method, args), error);
      throw Exception("java.lang.NoSuchMethodError", error);
    }
    RecordCall(CallRecord::Kind::Proxy, core->className(), method, args);
    return CheckResult(*m, core->className(), core->proxy(method, args));
  }
  RecordCall(CallRecord::Kind::Proxy, core->className(), method, args);
  return core->proxy(method, args);
}

}  // namespace

// Object --------------------------------------------------------------------------------------

const std::string& Object::ClassName() const {
  static const std::string kNull = "null";
  return core_ ? core_->className() : kNull;
}

// A null object is an instance of nothing, as with Java's instanceof. A proxy is tested by its
// interface's name.
bool Object::IsInstanceOf(std::string_view name) const {
  return core_ && IsAssignable(core_->className(), name);
}

bool Object::IsProxy() const {
  return core_ && static_cast<bool>(core_->proxy);
}

std::string Object::ToString() const {
  if (!core_) return "null";
  // Room for the 16 hex digits of a 64-bit id and the terminator. An id of 255 prints as
  // "name@ff".
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(core_->id));
  return Cat(core_->className(), "@", hex);
}

// Null receivers fail first, proxies go to their handler, and the rest resolve against the
// object's class. Lookup failures surface as Java exceptions after being recorded, so a test sees
// the attempted call too.
Value Object::CallWith(std::string_view method, std::span<const Value> args) const {
  if (!core_) {
    RecordFailure(detail::MakeRecord(CallRecord::Kind::Instance, "null", method, args), "call on null");
    throw Exception("java.lang.NullPointerException", Cat(method, "() called on null"));
  }
  if (core_->proxy) {
    // A proxy also answers java.lang.Object's methods that its interface does not name.
    try {
      return InvokeProxy(core_, method, args);
    } catch (const Exception& e) {
      // Other exceptions, including those a handler throws, go on to the caller unchanged. The
      // three fallbacks below are reached only after the interface's own methods, so a declared
      // toString wins.
      if (e.javaClass() != "java.lang.NoSuchMethodError") throw;
      if (method == "toString" && args.empty()) return Value(ToString());
      if (method == "hashCode" && args.empty()) return Value(static_cast<int32_t>(core_->id));
      if (method == "equals" && args.size() == 1) return Value(args[0] == Value(*this));
      throw;
    }
  }
  KeptClasses keep;
  std::string error;
  const MethodDef* m = Resolve(core_->cls, method, false, args, keep, error);
  // The best match has no body to run. Clearing `m` sends it down the same path as a missing
  // method, with its own message.
  if (m && m->isAbstract) {
    error = Cat(core_->className(), ".", method, " is abstract");
    m = nullptr;
  }
  if (!m) {
    // Every object can print itself, even when its class declares no toString; this counts as a
    // successful call in the record.
    if (method == "toString" && args.empty()) {
      RecordCall(CallRecord::Kind::Instance, core_->className(), method, args);
      return Value(ToString());
    }
    RecordFailure(detail::MakeRecord(CallRecord::Kind::Instance, core_->className(), method, args), error);
    throw Exception("java.lang.NoSuchMethodError", error);
  }
  RecordCall(CallRecord::Kind::Instance, core_->className(), method, args);
  // `keep` stays in scope across the call, which keeps `*m` valid while it runs and while its
  // result is checked.
  return CheckResult(*m, core_->className(), m->fn(*this, args));
}

Value Object::Get(std::string_view field) const {
  if (!core_) throw Exception("java.lang.NullPointerException", Cat("field ", field, " read on null"));
  // A proxy of an unregistered interface has a null `cls`, finds no field and so throws
  // NoSuchFieldError.
  const FieldDef* f = FindFieldDef(core_->cls, field, false, nullptr);
  if (!f) throw Exception("java.lang.NoSuchFieldError", Cat(core_->className(), ".", field));
  RecordCall(CallRecord::Kind::FieldGet, core_->className(), field, std::span<const Value>());
  std::lock_guard lock(core_->mutex);
  auto it = core_->fields.find(field);
  // Fields are stored only once written, so a missing entry means "never set" and takes the
  // declared type's default.
  return it == core_->fields.end() ? DefaultOf(f->type) : it->second;
}

void Object::Set(std::string_view field, Value value) const {
  if (!core_) throw Exception("java.lang.NullPointerException", Cat("field ", field, " written on null"));
  const FieldDef* f = FindFieldDef(core_->cls, field, false, nullptr);
  if (!f) throw Exception("java.lang.NoSuchFieldError", Cat(core_->className(), ".", field));
  // Checked before recording and storing, so a rejected write leaves the old value in place and no
  // record.
  if (!Accepts(f->type, value))
    throw Exception("java.lang.IllegalArgumentException",
                    Cat(core_->className(), ".", field, " is ", f->type.Name(), ", not ", value.TypeName()));
  // Must come before the move below, which empties `value`. It is also done before the object's
  // lock is taken, so recording never runs under that lock.
  RecordCall(CallRecord::Kind::FieldSet, core_->className(), field, std::span<const Value>(&value, 1));
  std::lock_guard lock(core_->mutex);
  core_->fields[std::string(field)] = std::move(value);
}

// Class ---------------------------------------------------------------------------------------

Class Class::Find(std::string_view name) {
  // An unknown name gives an absent Class rather than an exception; its calls throw
  // NullPointerException when used.
  return ObjectAccess::WrapClass(FindClassDef(name));
}

const std::string& Class::Name() const {
  static const std::string kNone = "null";
  return def_ ? def_->name : kNone;
}

Value Class::CallStaticWith(std::string_view method, std::span<const Value> args) const {
  if (!def_) {
    RecordFailure(detail::MakeRecord(CallRecord::Kind::Static, "null", method, args), "absent class");
    throw Exception("java.lang.NullPointerException", Cat("static ", method, "() on an absent class"));
  }
  KeptClasses keep;
  std::string error;
  const MethodDef* m = Resolve(def_, method, true, args, keep, error);
  if (!m) {
    RecordFailure(detail::MakeRecord(CallRecord::Kind::Static, def_->name, method, args), error);
    throw Exception("java.lang.NoSuchMethodError", error);
  }
  // Records the class the call was made on, even when a superclass declares the method.
  RecordCall(CallRecord::Kind::Static, def_->name, method, args);
  // A static method receives a null Object as its receiver.
  return CheckResult(*m, def_->name, m->fn(Object(), args));
}

Object Class::NewWith(std::span<const Value> args) const {
  if (!def_) throw Exception("java.lang.NullPointerException", "new on an absent class");
  // Refused before resolution, and not recorded.
  if (def_->isInterface) throw Exception("java.lang.InstantiationException", def_->name + " is an interface");
  KeptClasses keep;
  std::string error;
  const MethodDef* m = Resolve(def_, "<init>", false, args, keep, error);
  // As in Java, a class that declares no constructor can be made with no arguments. One that
  // declares only f(int)-like constructors cannot: `m` is null, but the search below finds an
  // "<init>".
  const bool implicitDefault = !m && args.empty() && [&] {
    for (const MethodDef& d : def_->methods)
      if (d.name == "<init>") return false;
    return true;
  }();
  if (!m && !implicitDefault) {
    RecordFailure(detail::MakeRecord(CallRecord::Kind::Constructor, def_->name, "<init>", args), error);
    throw Exception("java.lang.NoSuchMethodError", error);
  }
  RecordCall(CallRecord::Kind::Constructor, def_->name, "<init>", args);
  // The object exists before its constructor runs, so the body can set fields through `self`. If
  // it throws, the exception passes on and the caller gets no object.
  Object self = ObjectAccess::Wrap(detail::NewCore(def_, def_->name));
  if (m) m->fn(self, args);
  return self;
}

Value Class::GetStatic(std::string_view field) const {
  if (!def_)
    throw Exception("java.lang.NullPointerException", Cat("static field ", field, " of an absent class"));
  std::shared_ptr<const ClassDef> owner;
  // The value lives with the declaring class, so reading through a subclass and through its parent
  // sees the same static.
  if (!FindFieldDef(def_, field, true, &owner))
    throw Exception("java.lang.NoSuchFieldError", Cat(def_->name, ".", field));
  RecordCall(CallRecord::Kind::FieldGet, def_->name, field, std::span<const Value>());
  std::lock_guard lock(owner->staticMutex);
  auto it = owner->statics.find(field);
  return it == owner->statics.end() ? Value() : it->second;
}

void Class::SetStatic(std::string_view field, Value value) const {
  if (!def_)
    throw Exception("java.lang.NullPointerException", Cat("static field ", field, " of an absent class"));
  std::shared_ptr<const ClassDef> owner;
  const FieldDef* f = FindFieldDef(def_, field, true, &owner);
  if (!f) throw Exception("java.lang.NoSuchFieldError", Cat(def_->name, ".", field));
  if (!Accepts(f->type, value))
    throw Exception("java.lang.IllegalArgumentException",
                    Cat(def_->name, ".", field, " is ", f->type.Name(), ", not ", value.TypeName()));
  RecordCall(CallRecord::Kind::FieldSet, def_->name, field, std::span<const Value>(&value, 1));
  // The lock and the map are the declaring class's, not `def_`'s, so writes made through different
  // subclasses meet in one place.
  std::lock_guard lock(owner->staticMutex);
  owner->statics[std::string(field)] = std::move(value);
}

Object NewObject(std::string_view className, std::span<const Value> args) {
  Class c = Class::Find(className);
  if (!c) throw Exception("java.lang.ClassNotFoundException", std::string(className));
  return c.NewWith(args);
}

// Proxies -------------------------------------------------------------------------------------

Object MakeProxy(std::string_view interfaceName, ProxyHandler handler) {
  // An unregistered name is accepted and kept as the proxy's class name; only a registered class
  // that is not an interface is refused.
  auto def = FindClassDef(interfaceName);
  if (def && !def->isInterface)
    throw Exception("java.lang.IllegalArgumentException",
                    std::string(interfaceName) + " is not an interface");
  auto core = detail::NewCore(std::move(def), interfaceName);
  if (handler) {
    core->proxy = std::move(handler);
  } else {
    // A non-empty handler is what marks an object as a proxy, in IsProxy and in CallWith, so an
    // empty one is replaced by one that answers with an empty Value.
    core->proxy = [](std::string_view, Args) { return Value(); };
  }
  return ObjectAccess::Wrap(std::move(core));
}

// Entries are searched in the order added, so the first handler given for a name wins over later
// ones.
ProxyBuilder& ProxyBuilder::On(std::string method, std::function<Value(Args)> handler) {
  methods_.emplace_back(std::move(method), std::move(handler));
  return *this;
}

ProxyBuilder& ProxyBuilder::On(std::string method, std::function<void()> handler) {
  methods_.emplace_back(std::move(method), [handler = std::move(handler)](Args) {
    if (handler) handler();
    return Value();
  });
  return *this;
}

Object ProxyBuilder::Build() const {
  // Copies the list, so the builder can be changed or built again without affecting proxies
  // already made.
  auto methods = methods_;
  return MakeProxy(interface_, [methods = std::move(methods)](std::string_view method, Args args) {
    for (const auto& [name, fn] : methods)
      if (name == method) return fn ? fn(args) : Value();
    // A method without a handler still succeeds, with an empty Value; for a registered interface,
    // InvokeProxy then checks that against the declared result.
    return Value();
  });
}

Object MakeRunnable(Callback<void()> fn) {
  // Answers as a built proxy would: `run` calls `fn`, anything else the interface allows is void.
  return MakeProxy("java.lang.Runnable", [fn = std::move(fn)](std::string_view method, Args) {
    if (fn && method == "run") fn();
    return Value();
  });
}

}  // namespace ostrel::java
