#pragma once
// Cameras: what part of the world is seen, and the mapping between world and screen. Main thread
// only. Screen points are pixels of `Input::screenSize()` with the origin bottom-left; camera
// space is left-handed and looks along +z (x right, y up), as the transform of the camera's object.
//
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace ostrel {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60;  // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units (orthographic)
  float depth = 0;             // cameras draw in rising depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  uint32_t cullingMask = 0xffffffffu;  // bit n set = layer n drawn
  glm::vec4 rect{0, 0, 1, 1};          // viewport: x, y (from the bottom-left), width, height in 0..1

  // The enabled camera on an active object tagged "MainCamera", else the first such camera
  // without the tag; null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in rising depth (enabling order among equals).
  // Valid until the next call.
  static const std::vector<Camera*>& allCameras();

  // The viewport in screen pixels (x, y, width, height) and its width over height.
  glm::vec4 pixelRect() const;
  float aspect() const;

  // World to camera space (left-handed, +z forward); the object's scale is ignored.
  glm::mat4 viewMatrix() const;
  // Camera space to OpenGL clip space (depth -1 at the near plane, +1 at the far plane).
  glm::mat4 projectionMatrix() const;

  // x, y in screen pixels; z the distance in front of the camera along its forward axis in world
  // units (negative behind it, where x and y are meaningless).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // The inverse: a screen point at a distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  // The ray from the near plane through a screen point, for picking with `Physics::Raycast`.
  Ray ScreenPointToRay(glm::vec2 screen) const;

  // Shakes the camera's object around where it stands (a tween on its transform).
  Tweener& ShakePosition(float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                         bool snapping = false, bool fadeOut = true);

  void OnEnable() override;
  void OnDisable() override;
  std::string_view TypeName() const override { return "Camera"; }
  void Describe(FieldWriter& out) const override;

 private:
  // Camera-space point on the plane z = 1 (perspective) or the view rectangle (orthographic)
  // under a screen point.
  glm::vec2 ScreenToPlane(glm::vec2 screen) const;
};

}  // namespace ostrel
