#pragma once
// The ad library's main-thread dispatcher: the library's listeners hand their callbacks here from
// its threads, and the main thread runs them at its next frame in the order they arrived. The
// promotion module has its own copy (GameCenterLoom.h), so neither depends on the other.
#include <functional>

#include "ads/MainThreadQueue.h"
#include "platform/Scene.h"

namespace Halden::Library {

class Loom : public ostrel::Component {
 public:
  // Main thread. The live dispatcher, or null.
  static Loom* Instance() { return _instance.get(); }
  // Main thread. Creates the dispatcher on its own persistent object "Loom" if none lives.
  static void Init();
  // Any thread. Queues `action` for the main thread. The instance is checked under the queue's
  // lock, since listeners call this from the library's threads; without a live dispatcher the
  // action cannot run and is dropped.
  static void ExecuteOnMainThread(MainThreadQueue::Action action);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  std::string_view TypeName() const override { return "Loom"; }

 private:
  static MainThreadQueue& ExecuteOnMainThreadQueue();
  static ostrel::Ref<Loom> _instance;
};

}  // namespace Halden::Library
