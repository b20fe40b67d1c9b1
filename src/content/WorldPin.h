#pragma once
// Keeps a UI element over a point of the world as the main camera sees it, so marks on the island
// stay on their district while the camera flies and when the window changes size. The element's
// parent must fill the canvas.
#include <glm/glm.hpp>

#include "platform/Scene.h"

namespace ostrel {

class WorldPin : public Component {
 public:
  glm::vec3 worldPoint{0};
  glm::vec2 offset{0};  // reference units added on screen

  void OnCreate() override { Place(); }
  void OnLateUpdate() override { Place(); }
  std::string_view TypeName() const override { return "WorldPin"; }
  void Describe(FieldWriter& out) const override;

 private:
  void Place();
};

}  // namespace ostrel
