// Scene objects and components: the thin public side; lifecycle work is the world's.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/core/World.h"
#include "platform/App.h"
#include "platform/RecycledMemory.h"
#include "platform/Scene.h"

namespace ostrel {

std::shared_ptr<Liveness> NewLiveness() {
  return MakeRecycledShared<Liveness>();
}

namespace {
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>, RecycledAllocator<std::string>>;
// Room for several times the names a game makes (about 450), so the buckets never grow in play.
constexpr std::size_t kNameRoom = 2048;
}  // namespace

// Main thread only, as objects are made there. Elements never move, so the pointers stay valid.
// Nodes come from recycled blocks, so a name first seen mid-game (an effect's tenth spark) costs
// no allocation of its own; a name longer than a string holds inside is taken with its template.
const std::string* KeptName(std::string_view name) {
  static NameSet names = [] {
    NameSet set;
    set.reserve(kNameRoom);
    return set;
  }();
  static const std::string* last = nullptr;  // templates make runs of one name (the parts of a burst)
  if (last && *last == name) return last;
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  last = &*it;
  return last;
}

SceneObject::SceneObject(std::string_view name) : name_(KeptName(name)) {}

void SceneObject::SetName(std::string_view name) {
  name_ = KeptName(name);
}

SceneObject::~SceneObject() {
  life_->alive = false;
  for (auto& c : components_) c->life_->alive = false;
  // The handle state, then the components, while the transform and the names still stand.
  life_.reset();
  components_.clear();
}

SceneObject& SceneObject::Create(std::string_view name, Transform* parent) {
  return World::Get().CreateObject(name, parent);
}

void SceneObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  World::Get().AttachComponent(*this, std::move(component));
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Transform* c : transform_.children()) c->gameObject().UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
  if (was != activeInHierarchy_) World::Get().OnActiveChanged(*this, was);
}

std::string SceneObject::Path() const {
  std::string path = *name_;
  for (Transform* p = transform_.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

namespace {
// Splits a leading root name off a path.
std::pair<std::string_view, std::string_view> SplitRoot(std::string_view path) {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view path) {
  auto [rootName, rest] = SplitRoot(path);
  for (SceneObject* root : World::Get().roots()) {
    if (root->name() != rootName) continue;
    Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
    if (t) return &t->gameObject();
  }
  return nullptr;
}

namespace {
void CollectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;
  if (o.CompareTag(tag)) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (Transform* c : o.transform().children()) {
    CollectTagged(c->gameObject(), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : World::Get().roots()) {
    CollectTagged(*root, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : World::Get().roots()) CollectTagged(*root, tag, out, false);
  return out;
}

const std::vector<SceneObject*>& RootObjects() {
  return World::Get().roots();
}

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  World::Get().OnComponentEnabledChanged(*this);
}

void Destroy(SceneObject* object) {
  if (object) World::Get().QueueDestroy(*object);
}
void Destroy(Component* component) {
  if (component) World::Get().QueueDestroy(*component);
}

void MarkPersistent(SceneObject& root) {
  if (root.transform().parent()) {
    Log::Warn("only root objects can outlive their scene: " + root.Path());
    return;
  }
  root.persistent_ = true;
}

SceneObject& Prefab::Instantiate(Transform* parent, bool keepWorldPose) const {
  CreationBatch batch;
  SceneObject& object = recipe_();
  if (parent) object.transform().SetParent(parent, keepWorldPose);
  return object;
}

SceneObject& Prefab::Instantiate(glm::vec3 position, glm::quat rotation, Transform* parent) const {
  CreationBatch batch;
  SceneObject& object = recipe_();
  if (parent) object.transform().SetParent(parent, false);
  object.transform().SetPosition(position);
  object.transform().SetRotation(rotation);
  return object;
}

CreationBatch::CreationBatch() {
  World::Get().BeginBatch();
}
CreationBatch::~CreationBatch() {
  World::Get().EndBatch();
}

void FieldWriter::Field(std::string_view name, const SceneObject* object) {
  target_.Set(name, object ? Json(object->Path()) : Json());
}
void FieldWriter::Field(std::string_view name, glm::vec3 v) {
  Json a = Json::MakeArray();
  a.Push(v.x);
  a.Push(v.y);
  a.Push(v.z);
  target_.Set(name, std::move(a));
}
void FieldWriter::Field(std::string_view name, glm::quat q) {
  Field(name, QuatToEuler(q));
}

}  // namespace ostrel
