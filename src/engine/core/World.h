#pragma once
// The world of the running game: every scene object, the component lifecycle, the scene list and
// the frame order. Engine-internal; the game reaches it through src/platform/.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TickList.h"
#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/Scenes.h"

namespace ostrel {

// A device-facing or simulation service that the frame loop drives (physics, HTTP, render, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}         // after the input snapshot, before start handlers
  virtual void FixedStep(float dt) {}  // after the fixed handlers of one step
  virtual void AfterFrame() {}         // after destruction and scene switch: rendering
};

class World {
 public:
  World();
  static World& Get();
  // Destroys every object (persistent ones too) and resets clocks; used between tests and at exit.
  static void Reset();

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // One whole frame of the frame order with the given frame time, clamped to [0, kMaxFrameTime]
  // so that a stall (or a scripted frame time) cannot make the fixed step catch up for ever.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  void Frame(float dt);
  // Performs a pending scene switch right away (start-up, before the first frame).
  void FlushSceneSwitch();
  // App-quit handlers of every live component.
  void Quit();

  const std::vector<SceneObject*>& roots() const {
    if (rootHoles_) CloseRootHoles();
    return roots_;
  }
  int64_t frameCount() const { return frame_; }
  double time() const { return time_; }
  float deltaTime() const { return dt_; }
  int activeSceneIndex() const { return sceneIndex_; }
  const std::string& activeSceneName() const { return sceneName_; }

  Json Dump() const;
  static Json DescribeObject(const SceneObject& object);

  // --- used by the platform layer ---
  SceneObject& CreateObject(std::string_view name, Transform* parent);
  void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
  void OnActiveChanged(SceneObject& object, bool wasActive);
  void OnComponentEnabledChanged(Component& component);
  void QueueDestroy(SceneObject& object);
  void QueueDestroy(Component& component);
  void ReparentRoot(SceneObject& object, bool isRoot);
  void BeginBatch();
  void EndBatch();

  void RegisterScene(SceneDefinition def);
  void ClearScenes();
  int SceneCount() const { return std::ssize(scenes_); }
  int SceneIndexOf(std::string_view name) const;
  void RequestLoad(int index);
  std::shared_ptr<SceneLoad> RequestLoadAsync(int index);

 private:
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void CreateComponent(Component& c);
  void RunStarts();
  void DestroyQueued();
  void DestroyNow(SceneObject& object);
  void FreeDoomed();
  static void PrefetchAhead(const std::vector<std::unique_ptr<SceneObject>>& list, size_t i);
  static void PrefetchObject(const SceneObject& o);
  static void PrefetchParts(const SceneObject& o);
  static void PrefetchComponents(const SceneObject& o);
  static void PrefetchComponentState(const SceneObject& o);
  void PrefetchCreatedAfter(const SceneObject& o) const;
  void SwitchScene(int index);
  void AdvanceAsyncLoads();
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  void CloseRootHoles() const;
  void CompactComponents();
  void RefreshTickLists();

  // Every object in creation order; a freed one leaves a hole until the holes outnumber the rest.
  std::vector<std::unique_ptr<SceneObject>> owned_;
  size_t ownedHoles_ = 0;
  std::vector<uint32_t> doomedSlots_;                 // places in owned_ of the destroyed, not freed yet
  std::vector<uint64_t> doomedMarks_;                 // the same places as bits, kept for the capacity
  std::vector<std::unique_ptr<SceneObject>> doomed_;  // empty between frees
  // A root that goes leaves a hole, closed at the next look at the list.
  mutable std::vector<SceneObject*> roots_;
  mutable uint32_t rootHoles_ = 0;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Component*> pendingCreation_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<SceneObject*> spareObjectQueue_;  // emptied queues, kept for their capacity
  std::vector<Component*> spareComponentQueue_;
  std::vector<EngineSystem*> systems_;
  std::vector<SceneDefinition> scenes_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  int batchDepth_ = 0;
  int pendingLoad_ = -1;
  int sceneIndex_ = -1;
  std::string sceneName_;
  int64_t frame_ = 0;
  double time_ = 0;
  float dt_ = 1.0f / 60.0f;
  double fixedAccumulator_ = 0;
  bool componentsDirty_ = false;
  // The components each per-frame pass visits, in creation order: the ones not started yet, and
  // the ones with a handler of their own for the fixed, per-frame and late passes. Rebuilt at the
  // start of a frame after components came, went or started.
  std::vector<Component*> startList_;
  TickList fixedList_, updateList_, lateList_;
  bool tickListsDirty_ = true;
  // Moves whenever a component may have started, been enabled or been activated.
  uint64_t activityEpoch_ = 0;
  // Something that may let a component start happened (it came, was created, enabled or
  // activated, or waits for a later frame): the start pass looks at the list again.
  bool startsPending_ = true;
};

}  // namespace ostrel
