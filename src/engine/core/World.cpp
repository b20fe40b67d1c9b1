// The world: object ownership, the component lifecycle, scene switching and the frame order.
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/TweenRunner.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/SceneDump.h"

namespace ostrel {

namespace {
World* g_world = nullptr;
constexpr float kFixedStep = 0.02f;
constexpr double kTolerance = 1e-4;
constexpr uint32_t kNotRoot = ~uint32_t(0);  // SceneObject::rootSlot_ of an object not in the list

// The objects a tree walk still has to visit, shared by every walk (nested ones stack on top).
std::vector<Transform*>& WalkStack() {
  static std::vector<Transform*> stack;
  return stack;
}

// Visits the tree parent first, children in order. Each object's children are noted right after
// its visit, so handlers may reparent or create children while we walk, as with a copy of every
// child list, without allocating one.
template <class Fn>
void ForEachInTree(SceneObject& root, Fn&& fn) {
  std::vector<Transform*>& stack = WalkStack();
  const size_t base = stack.size();
  stack.push_back(&root.transform());
  while (stack.size() > base) {
    Transform* t = stack.back();
    stack.pop_back();
    fn(t->gameObject());
    const auto& children = t->children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}
}  // namespace

// Room for several times the most a game keeps at once (a long game peaks near 3 000 objects), so
// the lists never grow in play; past that they grow by doubling.
namespace {
constexpr size_t kObjectRoom = 16384;
constexpr size_t kQueueRoom = 1024;
}  // namespace

World::World() {
  owned_.reserve(kObjectRoom);
  components_.reserve(kObjectRoom);
  doomedSlots_.reserve(kObjectRoom);
  doomedMarks_.reserve(kObjectRoom / 64);
  doomed_.reserve(kObjectRoom);
  pendingCreation_.reserve(kObjectRoom);
  startList_.reserve(kObjectRoom);
  roots_.reserve(kQueueRoom);
  destroyQueue_.reserve(kQueueRoom);
  spareObjectQueue_.reserve(kQueueRoom);
  componentDestroyQueue_.reserve(kQueueRoom);
  spareComponentQueue_.reserve(kQueueRoom);
}

World& World::Get() {
  if (!g_world) {
    g_world = new World();
    // The objects' own blocks too, once for the process: resets hand theirs back.
    recycler::Reserve(sizeof(SceneObject), kObjectRoom / 2);
  }
  return *g_world;
}

void World::Reset() {
  World& w = Get();
  std::vector<SceneObject*> roots = w.roots();
  for (SceneObject* r : roots) w.QueueDestroy(*r);
  w.DestroyQueued();
  std::vector<EngineSystem*> systems = std::move(w.systems_);
  std::vector<SceneDefinition> scenes = std::move(w.scenes_);
  RoutineScheduler::Get().Clear();
  TweenRunner::Get().Clear();
  *g_world = World();
  g_world->systems_ = std::move(systems);
  g_world->scenes_ = std::move(scenes);
}

void World::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}
void World::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// --- objects and components ---------------------------------------------------------------

SceneObject& World::CreateObject(std::string_view name, Transform* parent) {
  owned_.push_back(std::unique_ptr<SceneObject>(new SceneObject(name)));
  SceneObject& o = *owned_.back();
  o.ownedSlot_ = static_cast<uint32_t>(owned_.size() - 1);
  o.sceneHandle_ = sceneIndex_;
  AddRoot(o);
  if (parent) o.transform().SetParent(parent, false);
  return o;
}

void World::ReparentRoot(SceneObject& object, bool isRoot) {
  if (isRoot) {
    AddRoot(object);
  } else {
    RemoveRoot(object);
  }
}

void World::AddRoot(SceneObject& o) {
  if (o.rootSlot_ != kNotRoot) return;
  o.rootSlot_ = static_cast<uint32_t>(roots_.size());
  roots_.push_back(&o);
}

void World::RemoveRoot(SceneObject& o) {
  if (o.rootSlot_ == kNotRoot) return;
  assert(o.rootSlot_ < roots_.size() && roots_[o.rootSlot_] == &o);
  // A new child is a root for a moment, so the last place goes often.
  if (o.rootSlot_ + 1 == roots_.size()) {
    roots_.pop_back();
  } else {
    roots_[o.rootSlot_] = nullptr;
    ++rootHoles_;
  }
  o.rootSlot_ = kNotRoot;
}

void World::CloseRootHoles() const {
  std::erase(roots_, nullptr);
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = static_cast<uint32_t>(i);
  rootHoles_ = 0;
}

void World::AttachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = &object;
  c.startFrame_ = frame_ + 1;
  object.components_.push_back(std::move(component));
  c.worldSlot_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&c);
  tickListsDirty_ = true;
  startsPending_ = true;
  if (batchDepth_ > 0) {
    pendingCreation_.push_back(&c);
  } else if (object.activeInHierarchy()) {
    CreateComponent(c);
  }
}

void World::CreateComponent(Component& c) {
  if (c.created_ || c.destroyQueued_) return;
  c.created_ = true;
  startsPending_ = true;
  c.OnCreate();
  if (c.isActiveAndEnabled() && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void World::BeginBatch() {
  ++batchDepth_;
}

void World::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Handlers may create more components; those join the list and are handled in order.
  for (size_t i = 0; i < pendingCreation_.size(); ++i) {
    Component* c = pendingCreation_[i];
    if (c->life_->alive && c->owner_->activeInHierarchy()) CreateComponent(*c);
  }
  pendingCreation_.clear();
}

void World::OnActiveChanged(SceneObject& object, bool wasActive) {
  startsPending_ = true;
  ++activityEpoch_;
  if (object.activeInHierarchy() && !wasActive) {
    Activate(object);
  } else if (!object.activeInHierarchy() && wasActive) {
    Deactivate(object);
  }
}

void World::Activate(SceneObject& root) {
  ForEachInTree(root, [&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyQueued_ || !o.activeInHierarchy()) continue;
      if (!c.created_) {
        if (batchDepth_ > 0) continue;  // the batch end creates it
        CreateComponent(c);
      } else if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
      }
    }
  });
}

void World::Deactivate(SceneObject& root) {
  ForEachInTree(root, [&](SceneObject& o) {
    if (o.activeInHierarchy()) return;
    RoutineScheduler& routines = RoutineScheduler::Get();
    for (auto& c : o.components_) {
      routines.StopAll(*c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  });
}

void World::OnComponentEnabledChanged(Component& c) {
  startsPending_ = true;
  ++activityEpoch_;
  if (!c.owner_->activeInHierarchy() || !c.created_) return;
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!c.enabled_ && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::QueueDestroy(SceneObject& object) {
  if (object.destroyQueued_) return;
  ForEachInTree(object, [this](SceneObject& o) {
    PrefetchCreatedAfter(o);
    o.destroyQueued_ = true;
    for (auto& c : o.components_) c->destroyQueued_ = true;
  });
  destroyQueue_.push_back(&object);
}

void World::QueueDestroy(Component& c) {
  if (c.destroyQueued_) return;
  c.destroyQueued_ = true;
  componentDestroyQueue_.push_back(&c);
}

void World::DestroyNow(SceneObject& root) {
  RoutineScheduler& routines = RoutineScheduler::Get();
  // Handlers first, while the whole tree is still intact.
  ForEachInTree(root, [&](SceneObject& o) {
    PrefetchCreatedAfter(o);
    for (auto& c : o.components_) {
      routines.StopAll(*c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  });
  ForEachInTree(root, [&](SceneObject& o) {
    for (auto& c : o.components_)
      if (c->created_) c->OnDestroy();
  });
  ForEachInTree(root, [&](SceneObject& o) {
    if (!o.life_->alive) return;
    o.life_->alive = false;
    for (auto& c : o.components_) {
      c->life_->alive = false;
      assert(components_[c->worldSlot_] == c.get());
      components_[c->worldSlot_] = nullptr;
    }
    doomedSlots_.push_back(o.ownedSlot_);
  });
  componentsDirty_ = true;
  tickListsDirty_ = true;
  root.transform().DetachFromParent();
  RemoveRoot(root);
  // The objects are freed by the caller in one pass, once every queued tree has gone.
}

// Freeing a big tree is a run of cache misses, each object's parts found through its fields: the
// object, its list of components, each component and each one's shared state. Loading them a few
// objects ahead, one step deeper the closer an object comes, lets the misses overlap.
void World::PrefetchObject(const SceneObject& o) {
  const char* at = reinterpret_cast<const char*>(&o);
  __builtin_prefetch(at);
  __builtin_prefetch(&o.transform_.children_);
  __builtin_prefetch(&o.name_);
  __builtin_prefetch(&o.tag_);
}

void World::PrefetchParts(const SceneObject& o) {
  __builtin_prefetch(o.life_.get());
  if (!o.components_.empty()) __builtin_prefetch(o.components_.data());
  if (!o.transform_.children_.empty()) __builtin_prefetch(o.transform_.children_.data());
}

void World::PrefetchComponents(const SceneObject& o) {
  for (const auto& c : o.components_) __builtin_prefetch(c.get());
}

void World::PrefetchComponentState(const SceneObject& o) {
  for (const auto& c : o.components_) __builtin_prefetch(c->life_.get());
}

void World::PrefetchAhead(const std::vector<std::unique_ptr<SceneObject>>& list, size_t i) {
  constexpr size_t kStep = 4;
  const size_t n = list.size();
  // Holes are null; the list of the doomed has none.
  auto at = [&](size_t k) { return i + k * kStep < n ? list[i + k * kStep].get() : nullptr; };
  if (const SceneObject* o = at(4)) PrefetchObject(*o);
  if (const SceneObject* o = at(3)) PrefetchParts(*o);
  if (const SceneObject* o = at(2)) PrefetchComponents(*o);
  if (const SceneObject* o = at(1)) PrefetchComponentState(*o);
}

// A big tree is mostly made in one go, so the objects made right after one in a walk are the ones
// the walk (or the caller's next one: a tower's floors are queued one by one) comes to next.
void World::PrefetchCreatedAfter(const SceneObject& o) const {
  PrefetchAhead(owned_, o.ownedSlot_);
}

namespace {
// Kept lists grow by doubling, not to each new high water mark: a world that keeps growing would
// otherwise pay one allocation for every few objects more.
template <class V>
void RoomFor(V& list, size_t n) {
  if (list.capacity() < n) list.reserve(std::max(n, list.capacity() * 2));
}
}  // namespace

void World::FreeDoomed() {
  if (doomedSlots_.empty()) return;
  // Freed in creation order, the order of owned_. The places come in tree order; a bit per place
  // puts them in order in a pass over words, not objects.
  std::vector<uint64_t>& marks = doomedMarks_;
  const size_t words = (owned_.size() + 63) / 64;
  RoomFor(marks, words);
  marks.assign(words, 0);
  for (uint32_t slot : doomedSlots_) marks[slot / 64] |= uint64_t(1) << (slot % 64);
  std::vector<std::unique_ptr<SceneObject>>& doomed = doomed_;
  RoomFor(doomed, doomedSlots_.size());
  for (size_t w = 0; w < marks.size(); ++w)
    for (uint64_t bits = marks[w]; bits; bits &= bits - 1)
      doomed.push_back(std::move(owned_[w * 64 + std::countr_zero(bits)]));
  ownedHoles_ += doomedSlots_.size();
  doomedSlots_.clear();
  // Closing the holes renumbers the rest, so it waits until that costs no more than the frees.
  if (ownedHoles_ * 2 > owned_.size()) {
    std::erase_if(owned_, [](const auto& o) { return !o; });
    for (size_t i = 0; i < owned_.size(); ++i) owned_[i]->ownedSlot_ = static_cast<uint32_t>(i);
    ownedHoles_ = 0;
  }
  for (size_t i = 0; i < doomed.size(); ++i) {
    PrefetchAhead(doomed, i);
    // No teardown walks the tree, but none may reach a freed child through this list either.
    Transform& t = doomed[i]->transform_;
    t.children_.clear();
    t.childHoles_ = 0;
    doomed[i].reset();
  }
  doomed.clear();  // keeps the capacity for the next time
}

void World::DestroyQueued() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queues swap with kept spares, so both keep their capacity from landing to landing.
    std::vector<Component*> comps = std::move(spareComponentQueue_);
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      if (!c->life_->alive) continue;
      SceneObject& o = *c->owner_;
      if (o.destroyQueued_) continue;  // goes with its object
      RoutineScheduler::Get().StopAll(*c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->created_) c->OnDestroy();
      c->life_->alive = false;
      assert(components_[c->worldSlot_] == c);
      components_[c->worldSlot_] = nullptr;
      componentsDirty_ = true;
      tickListsDirty_ = true;
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    comps.clear();
    spareComponentQueue_ = std::move(comps);
    std::vector<SceneObject*> objs = std::move(spareObjectQueue_);
    objs.swap(destroyQueue_);
    // Objects stay allocated until FreeDoomed, so one already gone with an ancestor reads as dead.
    for (SceneObject* o : objs)
      if (o->life_->alive) DestroyNow(*o);
    objs.clear();
    spareObjectQueue_ = std::move(objs);
  }
  FreeDoomed();
}

void World::CompactComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldSlot_ = static_cast<uint32_t>(i);
  componentsDirty_ = false;
}

// --- scenes --------------------------------------------------------------------------------

void World::RegisterScene(SceneDefinition def) {
  scenes_.push_back(std::move(def));
}
void World::ClearScenes() {
  scenes_.clear();
}

int World::SceneIndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void World::RequestLoad(int index) {
  if (index < 0 || index >= SceneCount()) {
    Log::Error("no scene with build index " + std::to_string(index));
    return;
  }
  pendingLoad_ = index;
}

std::shared_ptr<SceneLoad> World::RequestLoadAsync(int index) {
  auto op = std::make_shared<SceneLoad>();
  if (index < 0 || index >= SceneCount()) {
    Log::Error("no scene with build index " + std::to_string(index));
    return op;
  }
  op->index_ = index;
  op->sceneName_ = scenes_[index].name;
  if (scenes_[index].preparation) op->steps_ = scenes_[index].preparation();
  asyncLoads_.push_back(op);
  return op;
}

void World::AdvanceAsyncLoads() {
  for (auto& op : asyncLoads_) {
    if (op->prepared_) continue;
    // One preparation step per frame keeps the loading screen animating.
    if (op->nextStep_ < op->steps_.size()) op->steps_[op->nextStep_++]();
    size_t total = std::max<size_t>(op->steps_.size(), 1);
    op->progress_ = 0.9f * static_cast<float>(op->steps_.empty() ? 1 : op->nextStep_) / total;
    if (op->nextStep_ >= op->steps_.size()) op->prepared_ = true;
  }
}

void World::SwitchScene(int index) {
  std::vector<SceneObject*> roots = this->roots();
  for (SceneObject* r : roots)
    if (!r->persistent_) QueueDestroy(*r);
  DestroyQueued();
  sceneIndex_ = index;
  sceneName_ = scenes_[index].name;
  CreationBatch batch;
  if (scenes_[index].build) scenes_[index].build();
}

void World::FlushSceneSwitch() {
  DestroyQueued();
  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    auto op = *it;
    if (op->prepared_ && op->allowActivation_) {
      it = asyncLoads_.erase(it);
      SwitchScene(op->index_);
      op->progress_ = 1;
      op->done_ = true;
      pendingLoad_ = -1;
    } else {
      ++it;
    }
  }
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    SwitchScene(index);
  }
  CompactComponents();
}

// --- the frame -----------------------------------------------------------------------------

void World::RefreshTickLists() {
  if (!tickListsDirty_) return;
  startList_.clear();
  for (TickList* list : {&fixedList_, &updateList_, &lateList_}) list->Reset();
  for (Component* c : components_) {
    if (!c) continue;
    if (!c->started_) startList_.push_back(c);
    if (!c->noFixedUpdate_) fixedList_.all.push_back(c);
    if (!c->noUpdate_) updateList_.all.push_back(c);
    if (!c->noLateUpdate_) lateList_.all.push_back(c);
  }
  tickListsDirty_ = false;
}

void World::RunStarts() {
  // Components waiting on an inactive object or a disabled flag stay waiting until one changes.
  if (!startsPending_) return;
  startsPending_ = false;
  // Components made during these handlers start next frame, so the list needs no refresh here.
  for (size_t i = 0; i < startList_.size(); ++i) {
    Component* c = startList_[i];
    if (c->started_ || !c->created_ || !c->isActiveAndEnabled()) continue;
    if (c->startFrame_ > frame_) {
      startsPending_ = true;
      continue;
    }
    c->started_ = true;
    tickListsDirty_ = true;
    ++activityEpoch_;
    c->OnStart();
  }
}

void World::Frame(float dt) {
  dt = dt >= 0 ? std::min(dt, kMaxFrameTime) : 0.0f;  // NaN too
  ++frame_;
  dt_ = dt;
  time_ += dt;
  InputFeed::Snapshot();
  for (EngineSystem* s : systems_) s->BeginFrame();
  AdvanceAsyncLoads();
  RefreshTickLists();
  RunStarts();

  fixedAccumulator_ += dt;
  while (fixedAccumulator_ + kTolerance >= kFixedStep) {
    fixedAccumulator_ -= kFixedStep;
    RunPass(
        fixedList_, activityEpoch_,
        [](Component* c) { return !c->noFixedUpdate_ && c->started_ && c->isActiveAndEnabled(); },
        [](Component* c) { c->OnFixedUpdate(); });
    for (EngineSystem* s : systems_) s->FixedStep(kFixedStep);
  }

  RunPass(
      updateList_, activityEpoch_,
      [](Component* c) { return !c->noUpdate_ && c->started_ && c->isActiveAndEnabled(); },
      [](Component* c) { c->OnUpdate(); });
  RoutineScheduler::Get().Advance(frame_, dt);
  TweenRunner::Get().Advance(dt);
  RunPass(
      lateList_, activityEpoch_,
      [](Component* c) { return !c->noLateUpdate_ && c->started_ && c->isActiveAndEnabled(); },
      [](Component* c) { c->OnLateUpdate(); });

  FlushSceneSwitch();
  for (EngineSystem* s : systems_) s->AfterFrame();
}

void World::Quit() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->created_) c->OnAppQuit();
}

// --- dump ----------------------------------------------------------------------------------

namespace {
std::vector<Ref<SceneObject>>& LeftOutOfDump() {
  static std::vector<Ref<SceneObject>> objects;
  return objects;
}
bool IsLeftOutOfDump(const SceneObject& o) {
  for (const Ref<SceneObject>& r : LeftOutOfDump())
    if (r.get() == &o) return true;
  return false;
}
void DescribeTree(SceneObject& o, Json& objects) {
  if (IsLeftOutOfDump(o)) return;
  objects.Push(World::DescribeObject(o));
  const auto& list = o.transform().children();
  std::vector<Transform*> children(list.begin(), list.end());
  for (Transform* c : children) DescribeTree(c->gameObject(), objects);
}
}  // namespace

void LeaveOutOfDump(SceneObject& object) {
  auto& objects = LeftOutOfDump();
  std::erase_if(objects, [](const Ref<SceneObject>& r) { return !r; });
  objects.emplace_back(&object);
}

Json World::DescribeObject(const SceneObject& o) {
  Json entry = Json::MakeObject();
  entry.Set("path", o.Path());
  entry.Set("activeSelf", o.activeSelf());
  entry.Set("active", o.activeInHierarchy());
  glm::vec3 p = o.transform().position();
  Json pos = Json::MakeArray();
  pos.Push(p.x);
  pos.Push(p.y);
  pos.Push(p.z);
  entry.Set("position", std::move(pos));
  Json ui = Json::MakeObject();
  Json comps = Json::MakeObject();
  for (auto& c : o.components()) {
    if (c->destroyQueued_) continue;
    c->DescribeUi(ui);
    Json fields = Json::MakeObject();
    FieldWriter w(fields);
    c->Describe(w);
    comps.Set(c->TypeName(), std::move(fields));
  }
  entry.Set("ui", std::move(ui));
  entry.Set("components", std::move(comps));
  return entry;
}

Json World::Dump() const {
  Json out = Json::MakeObject();
  out.Set("scene", sceneName_);
  out.Set("frame", static_cast<int64_t>(frame_));
  out.Set("time", time_);
  Json objects = Json::MakeArray();
  for (SceneObject* r : roots()) {
    if (r->destroyQueued_) continue;
    DescribeTree(*r, objects);
  }
  out.Set("objects", std::move(objects));
  return out;
}

// --- Scenes facade -------------------------------------------------------------------------

void Scenes::Register(SceneDefinition d) {
  World::Get().RegisterScene(std::move(d));
}
void Scenes::ClearRegistry() {
  World::Get().ClearScenes();
}
int Scenes::Count() {
  return World::Get().SceneCount();
}
int Scenes::IndexOf(std::string_view name) {
  return World::Get().SceneIndexOf(name);
}
void Scenes::Load(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) {
    Log::Error("no scene named \"" + std::string(name) + "\"");
    return;
  }
  World::Get().RequestLoad(i);
}
void Scenes::Load(int index) {
  World::Get().RequestLoad(index);
}
std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) Log::Error("no scene named \"" + std::string(name) + "\"");
  return World::Get().RequestLoadAsync(i);
}
std::shared_ptr<SceneLoad> Scenes::LoadAsync(int index) {
  return World::Get().RequestLoadAsync(index);
}
const std::string& Scenes::ActiveName() {
  return World::Get().activeSceneName();
}
int Scenes::ActiveIndex() {
  return World::Get().activeSceneIndex();
}

}  // namespace ostrel
