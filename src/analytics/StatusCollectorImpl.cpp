/*
 * Answers the library's status request by running the registered functions in order and moving
 * their text values into the Java map it passed. Registration and collection meet only in the
 * mutex-guarded list.
 */
#include "analytics/StatusCollectorImpl.h"

#include "platform/Android.h"
#include "platform/App.h"

using namespace ostrel;

StatusCollectorImpl::StatusCollectorImpl() {
  proxy_ = java::ProxyBuilder(std::string(InterfaceName))
               .On("onCollectStatus",
                   [this](java::Args args) {
                     // A call without arguments is passed on as an empty Java object instead of
                     // reading args[0].
                     onCollectStatus(args.empty() ? java::Object() : args[0].AsObject());
                     return java::Value();
                   })
               .Build();
}

void StatusCollectorImpl::SetStatusCollector(StatusCollectFunc statusCollectFunc) {
  std::lock_guard lock(mutex_);
  statusCollectorFunList.push_back(std::move(statusCollectFunc));
}

void StatusCollectorImpl::onCollectStatus(const java::Object& hashMapObj) {
  Log::Dev("InApp层开始收集状态打点");
  std::vector<StatusCollectFunc> collectors;
  {
    // A copy, so a collector may register another without deadlocking.
    std::lock_guard lock(mutex_);
    collectors = statusCollectorFunList;
  }
  const android::HashMap map(hashMapObj);
  StatusDictionary values;
  for (const StatusCollectFunc& collect : collectors) {
    collect(values);  // an empty function throws std::bad_function_call
    // Emptied after each collector, so the next starts with a blank dictionary; if two set the
    // same key, the later value stays in the map.
    for (const auto& [key, value] : values) map.Put(key, value);
    values.clear();
  }
}
