// Camera component: the registry of enabled cameras and the world/screen mappings. The mappings
// work from the field of view directly rather than inverting the projection matrix, which keeps
// them exact for far planes many times the near distance.
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Input.h"

namespace ostrel {

namespace {
// The pointers are not owned: OnEnable adds a camera, and OnDisable or the destructor removes it.
// Their order is the order of enabling.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Does nothing for a camera not listed, so the destructor may follow OnDisable.
void Unlist(Camera* c) {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

// Settings as used: a bad field of view or clip distance must not give a broken matrix.
float SafeFov(float fov) {
  // clamp would let NaN through, hence the finite test first. An angle of 200 becomes 179, short
  // of 180, where the tangent of the half angle has no finite value.
  return std::isfinite(fov) ? std::clamp(fov, 1e-3f, 179.0f) : 60.0f;
}
float SafeNear(float n) {
  return std::isfinite(n) && n > 1e-4f ? n : 1e-4f;
}
// Expects a near distance already made safe. With near 5, a far distance of 2 becomes 5.001, so
// the depth range is not zero.
float SafeFar(float n, float f) {
  return std::isfinite(f) && f > n + 1e-3f ? f : n + 1e-3f;
}
}  // namespace

Camera::~Camera() {
  Unlist(this);
}

void Camera::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}
void Camera::OnDisable() {
  Unlist(this);
}

// Among several tagged cameras the one enabled first wins; with none tagged, the first enabled
// camera stands in, and null means none is enabled.
Camera* Camera::main() {
  const auto& v = Enabled();
  for (Camera* c : v)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return v.empty() ? nullptr : v.front();
}

// Returns one shared list that the next call refills, so do not hold the reference across calls.
// Lower depths come first, and equal depths keep the order of enabling.
const std::vector<Camera*>& Camera::allCameras() {
  static std::vector<Camera*> sorted;
  sorted = Enabled();
  // Insertion sort: stable like std::stable_sort, without its buffer (this runs every frame).
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t j = i; j > 0 && sorted[j]->depth < sorted[j - 1]->depth; --j)
      std::swap(sorted[j], sorted[j - 1]);
  return sorted;
}

// Clips the fractional rect to the screen: x 0.5 and width 0.8 on 1000 pixels give a left edge of
// 500 and a width of 500. The one-pixel minimum keeps aspect and the screen mappings from dividing
// by zero.
glm::vec4 Camera::pixelRect() const {
  glm::vec2 screen = glm::max(glm::vec2(Input::screenSize()), glm::vec2(1));
  glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), glm::vec2(0), glm::vec2(1));
  glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), lo, glm::vec2(1));
  glm::vec2 size = glm::max((hi - lo) * screen, glm::vec2(1));
  return glm::vec4(lo * screen, size);
}

float Camera::aspect() const {
  glm::vec4 r = pixelRect();
  return r.z / r.w;
}

glm::mat4 Camera::viewMatrix() const {
  // The conjugate undoes a rotation only for a unit quaternion, hence the normalize. The
  // transform's scale plays no part in the view.
  glm::quat q = glm::normalize(transform().rotation());
  return glm::mat4_cast(glm::conjugate(q)) * glm::translate(glm::mat4(1), -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
  float n = SafeNear(nearClipPlane), f = SafeFar(n, farClipPlane), a = aspect();
  if (orthographic) {
    float h = orthographicSize;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(SafeFov(fieldOfView)), a, n, f);
}

// Gives the offset from the view axis at depth 1, or in world units when orthographic. With a 90
// degree field of view the half height is 1, so the screen centre maps to (0, 0) and the edge at
// r.y + r.w to y = 1.
glm::vec2 Camera::ScreenToPlane(glm::vec2 screen) const {
  glm::vec4 r = pixelRect();
  glm::vec2 ndc = (screen - glm::vec2(r.x, r.y)) / glm::vec2(r.z, r.w) * 2.0f - 1.0f;
  float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f);
  return ndc * glm::vec2(halfHeight * (r.z / r.w), halfHeight);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 c = glm::vec3(viewMatrix() * glm::vec4(world, 1));
  glm::vec4 r = pixelRect();
  float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f);
  glm::vec2 plane(c.x, c.y);
  if (!orthographic) {
    float z = std::abs(c.z) < 1e-6f ? std::copysign(1e-6f, c.z) : c.z;
    plane /= z;
  }
  glm::vec2 ndc = plane / glm::vec2(halfHeight * (r.z / r.w), halfHeight);
  glm::vec2 screen = glm::vec2(r.x, r.y) + (ndc * 0.5f + 0.5f) * glm::vec2(r.z, r.w);
  return glm::vec3(screen, c.z);
}

// Undoes WorldToScreenPoint: screen.z is depth along the view axis, not distance from the camera,
// and in perspective the sideways offset grows with it.
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  glm::vec2 plane = ScreenToPlane(glm::vec2(screen));
  glm::vec3 c = orthographic ? glm::vec3(plane, screen.z) : glm::vec3(plane * screen.z, screen.z);
  return transform().position() + transform().rotation() * c;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  glm::vec2 plane = ScreenToPlane(screen);
  float n = SafeNear(nearClipPlane);
  glm::quat q = transform().rotation();
  glm::vec3 p = transform().position();
  if (orthographic) return Ray(p + q * glm::vec3(plane, n), q * glm::vec3(0, 0, 1));
  // Its z is 1, so dir * n lies on the near plane even towards the corners; a unit vector would
  // fall short there.
  glm::vec3 dir(plane, 1);
  return Ray(p + q * (dir * n), q * dir);
}

Tweener& Camera::ShakePosition(float duration, glm::vec3 strength, int vibrato, float randomness,
                               bool snapping, bool fadeOut) {
  return Tweens::ShakePosition(transform(), duration, strength, vibrato, randomness, snapping, fadeOut);
}

void Camera::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, fieldOfView, nearClipPlane, farClipPlane, orthographic, depth);
}

}  // namespace ostrel
