#pragma once
// Scene objects, components, transforms, handles and templates. Objects belong to the world of
// the running game; everything here is main-thread only.
//
// Sections: [Handles] [Transform] [Component] [SceneObject] [Prefab] [World access]
#include <cassert>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Json.h"
#include "platform/RecycledMemory.h"

namespace ostrel {

class SceneObject;
class Component;
class Transform;
class FieldWriter;
struct Contact;
class Collider;

// [Handles] -----------------------------------------------------------------------------------
// Shared by an object and its handles; cleared when the object is destroyed, so a handle to a
// destroyed object reads as absent instead of dangling.
struct Liveness {
  bool alive = true;
};
// A new shared state, in recycled memory: every object, component and tween makes one.
std::shared_ptr<Liveness> NewLiveness();

// A handle to a scene object or component. Null when default-built or once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->liveness() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->liveness() : nullptr) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    assert(get() && "use of an absent handle");
    return get();
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Asks for the shared state's line ahead of a drop: dropping many handles whose states have gone
  // cold waits on each one's count in turn otherwise.
  void PrefetchForDrop() const {
    if (life_) __builtin_prefetch(life_.get(), 1);
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

// [Transform] ---------------------------------------------------------------------------------
// Left-handed, +y up, +z forward, degrees. Euler angles apply z, then x, then y.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *owner_; }
  const std::shared_ptr<Liveness>& liveness() const;

  // Local pose, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat q);
  void SetLocalScale(glm::vec3 s);
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;  // each angle in [0, 360)
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat q);
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 TransformPoint(glm::vec3 p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
  glm::vec3 InverseTransformPoint(glm::vec3 p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }
  glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }

  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(glm::vec3 eulerDegrees);  // about local axes, like a local euler increment
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

  // Hierarchy. With keepWorldPose the world position, rotation and (approximately) scale stay.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int childCount() const { return std::ssize(children()); }
  Transform* GetChild(int index) const { return children()[index]; }
  // Recycled blocks: a figure made per landing reuses the lists of the last one dropped.
  const RecycledVector<Transform*>& children() const {
    if (childHoles_) CloseChildHoles();
    return children_;
  }
  // Finds a descendant by a "/"-separated path of names.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetSiblingIndex(int index);

  // Bumped on every change of this transform or an ancestor's; caches compare it.
  uint64_t version() const { return unseen_ ? SeeVersion() : version_; }

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  void DetachFromParent();
  void CloseChildHoles() const;
  uint64_t SeeVersion() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  // A child that leaves becomes a hole, closed at the next look at the list: clearing a tower
  // detaches its floors one by one from the front, and erasing each moved all the rest.
  mutable RecycledVector<Transform*> children_;
  mutable uint32_t childHoles_ = 0;
  uint32_t siblingSlot_ = 0;  // place in the parent's children_, holes counted
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};  // cached with world_
  mutable glm::vec3 worldScale_{1};
  mutable bool dirty_ = true;  // world_ and the rest of the cache need working out again
  // Changed since anyone last read the version or the world pose. Set on a transform only
  // together with all its descendants, so a change meeting a set flag can stop there.
  mutable bool unseen_ = true;
  uint64_t version_ = 1;
};

// Euler helpers with the engine's convention (rotation = Ry * Rx * Rz), angles in degrees.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);  // each angle in [0, 360)

// [Component] ---------------------------------------------------------------------------------
// Base of every behaviour. Handlers are called by the world in the frame order; override the ones
// a component needs. `TypeName` and `Describe` feed the state dump and script expectations.
class Component : public RecycledMemory {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Creation: when added to an active object, or when its object first becomes active. Within a
  // scene load or a template copy, after the whole tree exists.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Before the component's first per-frame call; components created during a frame get it next frame.
  virtual void OnStart() {}
  // The base per-frame handlers note that the component has none of its own, so the world stops
  // calling them.
  virtual void OnFixedUpdate() { noFixedUpdate_ = true; }
  virtual void OnUpdate() { noUpdate_ = true; }
  virtual void OnLateUpdate() { noLateUpdate_ = true; }
  virtual void OnDestroy() {}
  virtual void OnAppQuit() {}
  virtual void OnContactEnter(const Contact& contact) {}
  virtual void OnTriggerEnter(Collider& other) {}

  // The name under which the dump lists this component, and the fields it lists.
  virtual std::string_view TypeName() const = 0;
  virtual void Describe(FieldWriter& out) const {}
  // UI elements add their visible state (text, colour, value, fill, sprite) to the dump's "ui".
  virtual void DescribeUi(Json& ui) const {}

  template <class T>
  T* GetComponent() const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  std::shared_ptr<Liveness> life_ = NewLiveness();
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  bool destroyQueued_ = false;
  bool noFixedUpdate_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  int64_t startFrame_ = 0;  // first frame at which OnStart may run
  uint32_t worldSlot_ = 0;  // place in the world's component list
};

// [SceneObject] -------------------------------------------------------------------------------
// The one kept copy of an object name, made on first use and shared for the process. Main thread only.
const std::string* KeptName(std::string_view name);

class SceneObject : public RecycledMemory {
 public:
  // Creates a root object in the current scene (or as a child of `parent`).
  static SceneObject& Create(std::string_view name, Transform* parent = nullptr);

  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return *name_; }
  void SetName(std::string_view name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool persistent() const { return persistent_; }
  bool destroyQueued() const { return destroyQueued_; }
  // Full path from the root, names joined by "/".
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T>) {
      // No subclass can match, so the exact type says it all: no cast search per component.
      for (auto& c : components_)
        if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c.get());
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into a kept list (cleared first), for lookups made often.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const RecycledVector<std::unique_ptr<Component>>& components() const { return components_; }

  // Looks an object up by path from a root of the current scene or a persistent root;
  // the first segment is the root's name. Null when absent.
  static SceneObject* Find(std::string_view path);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
  // The first active component of type T in the scene (and persistent objects), or null.
  template <class T>
  static T* FindObjectOfType();

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend void MarkPersistent(SceneObject& root);
  explicit SceneObject(std::string_view name);
  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);

  // What a tree walk reads comes first, so destroying or activating a big tree touches few lines
  // of each object.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyQueued_ = false;
  int layer_ = 0;
  int sceneHandle_ = 0;
  uint32_t ownedSlot_ = 0;            // place in the world's list of every object, in creation order
  uint32_t rootSlot_ = ~uint32_t(0);  // place in the world's root list, holes counted; ~0 when not there
  std::shared_ptr<Liveness> life_ = NewLiveness();
  RecycledVector<std::unique_ptr<Component>> components_;  // freed first by the destructor
  Transform transform_{this};
  // Names come from a fixed few (templates, cells, parts) and objects come and go by the
  // thousand, so each name is kept once for the process and shared.
  const std::string* name_;
  std::string tag_ = "Untagged";
};

// Destruction takes effect at the end of the frame (destroy handlers run then).
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Keeps a root object (and its tree) alive across scene loads.
void MarkPersistent(SceneObject& root);

// [Prefab] ------------------------------------------------------------------------------------
// A recipe that builds a fresh object tree; copying the template runs it. Creation handlers of the
// whole copy run after the recipe returns.
class Prefab {
 public:
  using Recipe = std::function<SceneObject&()>;
  Prefab() = default;
  // The name joins the objects' kept names now, so the first copy named after its template (a
  // floor of a colour not yet played) finds it there.
  Prefab(std::string_view name, Recipe recipe) : name_(KeptName(name)), recipe_(std::move(recipe)) {}
  explicit operator bool() const { return static_cast<bool>(recipe_); }
  const std::string& name() const { return *name_; }

  SceneObject& Instantiate(Transform* parent = nullptr, bool keepWorldPose = false) const;
  SceneObject& Instantiate(glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) const;

 private:
  const std::string* name_ = KeptName({});
  Recipe recipe_;
};

// Defers creation handlers of everything created in its lifetime until it ends (nestable); used by
// scene loads and template copies so that a tree is complete before any creation handler runs.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

// [Dump fields] -------------------------------------------------------------------------------
// What a component lists in the state dump: scalars, texts, lists, nested records, references.
class FieldWriter {
 public:
  explicit FieldWriter(Json& target) : target_(target) {}
  void Field(std::string_view name, Json value) { target_.Set(name, std::move(value)); }
  void Field(std::string_view name, const SceneObject* object);
  void Field(std::string_view name, const Transform* t) { Field(name, t ? &t->gameObject() : nullptr); }
  void Field(std::string_view name, const Component* c) { Field(name, c ? &c->gameObject() : nullptr); }
  template <class T>
  void Field(std::string_view name, const Ref<T>& ref) {
    Field(name, ref.get());
  }
  void Field(std::string_view name, glm::vec3 v);
  void Field(std::string_view name, glm::quat q);
  // Several fields, each under the next name of the comma-separated `names`; written by the
  // OSTREL_FIELDS macro below, which takes the names from the members themselves.
  template <class... T>
  void Fields(std::string_view names, const T&... values) {
    (Field(NextName(names), values), ...);
  }
  template <class T, class Fn>
  void List(std::string_view name, const std::vector<T>& items, Fn&& describeItem) {
    Json list = Json::MakeArray();
    for (const auto& item : items) {
      Json entry = Json::MakeObject();
      FieldWriter w(entry);
      describeItem(w, item);
      list.Push(std::move(entry));
    }
    target_.Set(name, std::move(list));
  }
  // A list of plain values.
  template <class T>
  void Values(std::string_view name, const std::vector<T>& items) {
    Json list = Json::MakeArray();
    for (const auto& item : items) list.Push(Json(item));
    target_.Set(name, std::move(list));
  }
  // A nested record.
  template <class Fn>
  void Record(std::string_view name, Fn&& describe) {
    Json entry = Json::MakeObject();
    FieldWriter w(entry);
    describe(w);
    target_.Set(name, std::move(entry));
  }

 private:
  // The first name of a comma-separated list, without spaces; the list keeps the rest.
  static std::string_view NextName(std::string_view& names) {
    const size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    const size_t first = name.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t\n") - first + 1);
  }

  Json& target_;
};

// Writes each member under its own name: OSTREL_FIELDS(out, HP, _isDown) is
// out.Field("HP", HP) followed by out.Field("_isDown", _isDown). Plain member names only.
#define OSTREL_FIELDS(writer, ...) (writer).Fields(#__VA_ARGS__, __VA_ARGS__)

// [Template implementations] ------------------------------------------------------------------
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

namespace detail {
template <class T>
void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : o.transform().children())
    CollectInChildren(child->gameObject(), includeInactive, out);
}
template <class T>
T* FirstInChildren(const SceneObject& o, bool includeInactive) {
  if (!includeInactive && !o.activeInHierarchy()) return nullptr;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  for (Transform* child : o.transform().children())
    if (T* t = FirstInChildren<T>(child->gameObject(), includeInactive)) return t;
  return nullptr;
}
}  // namespace detail

const std::vector<SceneObject*>& RootObjects();

template <class T>
T* SceneObject::FindObjectOfType() {
  for (SceneObject* root : RootObjects())
    if (T* t = root->GetComponentInChildren<T>(false)) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  return detail::FirstInChildren<T>(*this, includeInactive);
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(*this, includeInactive, out);
  return out;
}
template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  detail::CollectInChildren(*this, includeInactive, out);
}

}  // namespace ostrel
