#pragma once
// Particle effects (landing dust, sparkle bursts, glows): small camera-facing quads simulated on
// the CPU and drawn through a MeshRenderer on the same object, which the system adds when
// missing. Main thread only; advanced in the per-frame phase with the frame time.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"

namespace ostrel {

class ParticleSystem : public Component {
 public:
  // Emission. `rate` particles per second while playing, plus any bursts from Emit().
  float rate = 0;
  int maxParticles = 256;
  bool loop = true;
  float duration = 1;  // seconds of emission per play when not looping
  bool playOnStart = true;

  // Each particle at birth: lifetime, speed and size picked uniformly in [x, y]; direction inside
  // a cone of `spreadDegrees` around `direction` (local to the object); position within
  // `emitRadius` of the object.
  glm::vec2 lifetime{0.6f, 1.0f};
  glm::vec2 speed{1, 2};
  glm::vec2 size{0.1f, 0.2f};
  glm::vec3 direction{0, 1, 0};
  float spreadDegrees = 30;
  float emitRadius = 0;
  // Over its life: colour from start to end, size times `endSizeFactor` at the end, spin.
  glm::vec4 startColor{1};
  glm::vec4 endColor{1, 1, 1, 0};
  float endSizeFactor = 1;
  glm::vec2 spinDegreesPerSecond{0, 0};
  // Motion: world acceleration and a drag that slows particles by this fraction per second.
  glm::vec3 acceleration{0};
  float drag = 0;

  // The look; a soft white disc with additive blending unless set (set before the first frame).
  std::shared_ptr<Material> material;

  void Play();
  void Stop(bool clear = false);  // stops emitting; particles alive finish unless cleared
  void Emit(int count);           // a burst now, even when stopped
  bool isPlaying() const { return playing_; }
  int particleCount() const { return std::ssize(particles_); }
  // Fixed seed for reproducible effects (pictures in tests); effects never touch the game's random.
  void SetSeed(uint64_t seed) { rng_ = seed ? seed : 1; }
  // Advances by `dt` seconds and rebuilds the quads facing the main camera.
  void Simulate(float dt);
  const Mesh& mesh() const { return *mesh_; }

  void OnCreate() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "ParticleSystem"; }
  void Describe(FieldWriter& out) const override;

 private:
  struct Particle {
    glm::vec3 position, velocity;
    float age, life, size, angle, spin;
  };
  float Random01();
  void Spawn();
  void RebuildMesh();

  std::vector<Particle> particles_;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  bool playing_ = false;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace ostrel
