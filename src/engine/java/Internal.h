#pragma once
// Internals shared by the runtime's source files: the object core, the recording hub and the
// loopers' common clock. Nothing outside src/engine/java includes this.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/ClassDef.h"
#include "platform/Java.h"

namespace ostrel::java::detail {

struct ObjectCore {
  std::shared_ptr<const ClassDef> cls;  // for a proxy: its interface, or null when unregistered
  std::string unregisteredName;         // the class name when `cls` is null
  uint64_t id = 0;
  ProxyHandler proxy;  // set for proxies only
  std::mutex mutex;    // guards fields and native
  std::map<std::string, Value, std::less<>> fields;
  std::shared_ptr<NativeState> native;

  // The class (for a proxy: interface) name. A registered class's own, so objects copy no text.
  const std::string& className() const { return cls ? cls->name : unregisteredName; }
};

struct ObjectAccess {
  static const std::shared_ptr<ObjectCore>& Core(const Object& o) { return o.core_; }
  static Object Wrap(std::shared_ptr<ObjectCore> core) { return Object(std::move(core)); }
  static const std::shared_ptr<const ClassDef>& Def(const Class& c) { return c.def_; }
  static Class WrapClass(std::shared_ptr<const ClassDef> def) {
    Class c;
    c.def_ = std::move(def);
    return c;
  }
};

std::shared_ptr<ObjectCore> NewCore(std::shared_ptr<const ClassDef> cls, std::string_view className);

// Recording: cheap when no recording is active.
extern std::atomic<int> g_activeRecordings;
void Record(CallRecord record);
CallRecord MakeRecord(CallRecord::Kind kind, std::string_view className, std::string_view method, Args args);

// The loopers' shared clock and work count.
void StepLoopers(double deltaSeconds);
bool WaitLoopersIdle(double timeoutSeconds);
void ResetLooperClock();
double LooperGameTime();
bool IsLooperThread();

void MarkMainThread();
// Exchanges the calling thread's name with `name`: a name changed and put back without a copy.
void SwapThisThreadName(std::string& name);

}  // namespace ostrel::java::detail
