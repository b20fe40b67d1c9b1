// Transforms: local pose with a cached world matrix, hierarchy, euler conventions.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"
#include "platform/Scene.h"

namespace ostrel {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;  // keep tiny negatives from reading as 360
  return a;
}
}  // namespace

glm::quat EulerToQuat(glm::vec3 d) {
  glm::quat qx = glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(glm::quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. For R = Ry Rx Rz, R(1,2) = -sin x.
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

const std::shared_ptr<Liveness>& Transform::liveness() const {
  return owner_->liveness();
}

// A set `unseen_` is set on every descendant as well, so a change that finds it set has nothing
// left to tell below. Reading the version leaves the cached pose alone:
// a body that only asks whether it moved costs no matrix work.
void Transform::MarkDirty() {
  if (unseen_) return;
  unseen_ = dirty_ = true;
  ++version_;
  for (Transform* c : children()) c->MarkDirty();
}

uint64_t Transform::SeeVersion() const {
  // The ancestors count as seen too, or a later change of theirs would stop before reaching here.
  // A seen transform has seen ancestors only, so the walk ends at the first one.
  for (const Transform* t = this; t && t->unseen_; t = t->parent_) t->unseen_ = false;
  return version_;
}

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
      world_ = parent_->localToWorld() * local;
      worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
      worldScale_ = parent_->worldScale_ * localScale_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    }
    dirty_ = unseen_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(glm::quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
  SetLocalRotation(EulerToQuat(d));
}
glm::vec3 Transform::localEulerAngles() const {
  return QuatToEuler(localRotation_);
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorld()[3]);
}
glm::quat Transform::rotation() const {
  localToWorld();
  return worldRotation_;
}
glm::vec3 Transform::eulerAngles() const {
  return QuatToEuler(rotation());
}
glm::vec3 Transform::lossyScale() const {
  localToWorld();
  return worldScale_;
}

void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1)) : p);
}
void Transform::SetRotation(glm::quat q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetEulerAngles(glm::vec3 d) {
  SetRotation(EulerToQuat(d));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
  SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 f = target - position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  glm::quat q = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  assert(siblingSlot_ < siblings.size() && siblings[siblingSlot_] == this);
  if (siblingSlot_ + 1 == siblings.size()) {
    siblings.pop_back();
  } else {
    siblings[siblingSlot_] = nullptr;
    ++parent_->childHoles_;
  }
  parent_ = nullptr;
}

void Transform::CloseChildHoles() const {
  std::erase(children_, nullptr);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->siblingSlot_ = static_cast<uint32_t>(i);
  childHoles_ = 0;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // never parent under a descendant
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = parent;
  if (parent_) {
    siblingSlot_ = static_cast<uint32_t>(parent_->children_.size());
    parent_->children_.push_back(this);
  }
  if (wasRoot != (parent_ == nullptr)) World::Get().ReparentRoot(*owner_, parent_ == nullptr);
  if (keepWorldPose) {
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    localScale_ = ws / glm::max(glm::abs(parentScale), glm::vec3(1e-8f)) * glm::sign(parentScale);
    MarkDirty();
    SetRotation(wr);
    SetPosition(wp);
  } else {
    MarkDirty();
  }
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
  if (wasActive != owner_->activeInHierarchy()) World::Get().OnActiveChanged(*owner_, wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children())
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  parent_->children();  // closes the holes, so the slot is the index
  return static_cast<int>(siblingSlot_);
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  parent_->children();
  auto& s = parent_->children_;
  s.erase(s.begin() + siblingSlot_);
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  for (size_t i = 0; i < s.size(); ++i) s[i]->siblingSlot_ = static_cast<uint32_t>(i);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

}  // namespace ostrel
