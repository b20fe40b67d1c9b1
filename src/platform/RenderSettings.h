#pragma once
// The scene's light, ambient, fog and sky: one set for the whole frame, read by the renderer when
// it draws. Scene content sets it when it builds a scene. Main thread only.
#include <glm/glm.hpp>

namespace ostrel {

struct RenderSettings {
  // The direction the sun's light travels (it shines down when y is negative).
  glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
  glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 0.62f;
  // Hemisphere ambient: faces looking up get the sky colour, faces looking down the ground's.
  // With the light, a face looking up shows about its own colour and a face towards the camera
  // about two thirds of it: the soft contrast of the low-poly look.
  glm::vec3 ambientSky{0.46f, 0.50f, 0.58f};
  glm::vec3 ambientGround{0.30f, 0.28f, 0.27f};

  // Soft distance fog from fogStart to fogEnd (world units from the camera).
  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.88f, 0.96f};
  float fogStart = 40;
  float fogEnd = 160;

  // The sky gradient that cameras clearing to the sky draw: zenith, horizon and below.
  glm::vec3 skyTop{0.36f, 0.62f, 0.92f};
  glm::vec3 skyHorizon{0.80f, 0.90f, 0.98f};
  glm::vec3 skyBottom{0.60f, 0.78f, 0.90f};
  // Strength of the soft glow around the sun's direction in the sky.
  float sunGlow = 0.35f;

  static RenderSettings& Current();
};

}  // namespace ostrel
