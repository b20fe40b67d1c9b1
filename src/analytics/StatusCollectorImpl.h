#pragma once
// The game's side of the analytics library's status collection: a Java proxy of the library's
// collector interface that asks each registered collector function for its status values.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Java.h"

class StatusCollectorImpl {
 public:
  using StatusDictionary = std::map<std::string, std::string>;
  // Fills the dictionary it is given with status values.
  using StatusCollectFunc = std::function<void(StatusDictionary&)>;

  static constexpr std::string_view InterfaceName = "com.quillfin.library.InAppStatusCollectorInterface";

  StatusCollectorImpl();
  StatusCollectorImpl(const StatusCollectorImpl&) = delete;
  StatusCollectorImpl& operator=(const StatusCollectorImpl&) = delete;

  // Main thread.
  void SetStatusCollector(StatusCollectFunc statusCollectFunc);
  // Called by the library on its own thread: each collector's values go into `hashMapObj` (a
  // java.util.HashMap) in list order. An empty function in the list stops the walk with an error.
  void onCollectStatus(const ostrel::java::Object& hashMapObj);

  // The proxy the library would be handed.
  const ostrel::java::Object& proxy() const { return proxy_; }

 private:
  // The library may ask while the main thread registers a collector.
  std::mutex mutex_;
  std::vector<StatusCollectFunc> statusCollectorFunList;
  ostrel::java::Object proxy_;
};
