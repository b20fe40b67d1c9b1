/*
 * Init creates the component and opens the queue; accepted actions then wait for OnUpdate to run
 * them, until OnDestroy of the registered instance closes the queue.
 */
#include "ads/GameCenterLoom.h"

#include "platform/App.h"

using namespace ostrel;

namespace GameCenter::Util {

Ref<Loom> Loom::_instace;

MainThreadQueue& Loom::ExecuteOnMainThreadQueue() {
  // Never destroyed: service threads may still queue while the process exits.
  static auto* queue = new MainThreadQueue();
  return *queue;
}

void Loom::Init() {
  MainThreadQueue& queue = ExecuteOnMainThreadQueue();
  {
    std::lock_guard lock(queue.Lock());
    if (_instace) return;
    SceneObject& object = SceneObject::Create("Loom");
    _instace = &object.AddComponent<Loom>();
  }
  // Opened only once the instance is set, so accepted actions have a component to run them.
  queue.SetOpen(true);
}

void Loom::ExecuteOnMainThread(MainThreadQueue::Action action) {
  if (!ExecuteOnMainThreadQueue().Enqueue(std::move(action)))
    Log::Warn("Loom: no dispatcher yet, a promotion callback is dropped");
}

void Loom::OnCreate() {
  MarkPersistent(gameObject());
}

void Loom::OnUpdate() {
  ExecuteOnMainThreadQueue().RunPending("Loom");
}

void Loom::OnDestroy() {
  // Another Loom being destroyed must not close the queue of the live one.
  if (_instace.get() == this) {
    ExecuteOnMainThreadQueue().SetOpen(false);
    _instace.reset();
  }
  if (!gameObject().destroyQueued()) ostrel::Destroy(&gameObject());
}

}  // namespace GameCenter::Util
