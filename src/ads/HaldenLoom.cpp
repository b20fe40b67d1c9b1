#include "ads/HaldenLoom.h"

#include "ads/HaldenADManager.h"
#include "platform/App.h"

using namespace ostrel;

namespace Halden::Library {

Ref<Loom> Loom::_instance;

MainThreadQueue& Loom::ExecuteOnMainThreadQueue() {
  // Never destroyed: library threads may still queue while the process exits.
  static auto* queue = new MainThreadQueue();
  return *queue;
}

void Loom::Init() {
  MainThreadQueue& queue = ExecuteOnMainThreadQueue();
  {
    std::lock_guard lock(queue.Lock());
    if (_instance) return;
    SceneObject& object = SceneObject::Create("Loom");
    _instance = &object.AddComponent<Loom>();
  }
  queue.SetOpen(true);
}

void Loom::ExecuteOnMainThread(MainThreadQueue::Action action) {
  if (!ExecuteOnMainThreadQueue().Enqueue(std::move(action)))
    Log::Warn("Loom: no dispatcher yet, an ad library callback is dropped");
}

void Loom::OnCreate() {
  MarkPersistent(gameObject());
}

void Loom::OnUpdate() {
  ExecuteOnMainThreadQueue().RunPending("Loom");
}

void Loom::OnDestroy() {
  if (_instance.get() == this) ExecuteOnMainThreadQueue().SetOpen(false);
  if (!gameObject().destroyQueued()) ostrel::Destroy(&gameObject());
  // The dispatcher lives as long as the app, so its end is the ad library's end too.
  HaldenADManager::Destroy();
}

}  // namespace Halden::Library
