#pragma once
// The promotion module's main-thread dispatcher: the promotion service's answers arrive on its
// threads and run here on the main thread at the next frame, in order. Independent of the ad
// library's copy (HaldenLoom.h): its own queue, lock and instance.
#include <functional>

#include "ads/MainThreadQueue.h"
#include "platform/Scene.h"

namespace GameCenter::Util {

class Loom : public ostrel::Component {
 public:
  // Main thread. The live dispatcher, or null.
  static Loom* Instace() { return _instace.get(); }
  // Main thread. Creates the dispatcher on its own persistent object "Loom" if none lives.
  static void Init();
  // Any thread. Queues `action` for the main thread; dropped while no dispatcher lives (the
  // instance is checked under the queue's lock, as callers are on other threads).
  static void ExecuteOnMainThread(MainThreadQueue::Action action);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  std::string_view TypeName() const override { return "Loom"; }

 private:
  static MainThreadQueue& ExecuteOnMainThreadQueue();
  static ostrel::Ref<Loom> _instace;
};

}  // namespace GameCenter::Util
