// CPU particles: simulated in world space, written as quads in the object's local space each
// frame so the object's MeshRenderer draws them. Buffers keep their capacity between frames.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/SpritePainter.h"

namespace ostrel {
namespace {

// Simulates particles on the CPU and writes one quad for each into a mesh that the object's
// MeshRenderer holds. OnCreate connects mesh and material; from then on OnUpdate calls Simulate,
// which emits what the rate has built up, moves and ages the particles, drops the expired ones and
// ends in RebuildMesh. Play and Stop switch emission, and particles already alive carry on unless
// Stop is asked to clear them.
std::shared_ptr<Material> DefaultParticleMaterial() {
  // Built on the first call and shared by the systems that bring no material, so a change to it
  // shows in all of them.
  static std::shared_ptr<Material> material = [] {
    auto disc = std::make_shared<Texture>(64, 64);
    disc->SetName("Particle Disc");
    SpritePainter(*disc).FillSoftCircle({32, 32}, 31, 0.15f, {1, 1, 1, 1});
    auto m = Material::Create("Unlit", "Particle");
    m->SetMainTexture(disc);
    m->SetRenderQueue(RenderQueue::Transparent);
    m->blendMode = BlendMode::Additive;
    m->doubleSided = true;
    m->SetFloat("_Fog", 0);
    return m;
  }();
  return material;
}

}  // namespace

float ParticleSystem::Random01() {
  // xorshift64*: effects have their own stream so they never shift the game's random numbers.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift leaves 24 bits, which a float holds exactly, so the result reaches 0 but never 1.
  // The state must not be zero, since the shifts and xors would keep it there.
  return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::OnCreate() {
  MeshRenderer* r = GetComponent<MeshRenderer>();
  if (!r) r = &gameObject().AddComponent<MeshRenderer>();
  r->SetMesh(mesh_);
  if (!material) material = DefaultParticleMaterial();
  r->SetMaterial(material);
  if (playOnStart) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) {
    particles_.clear();
    // Rebuilds at once, so the cleared particles are gone from the mesh without waiting for the
    // next Simulate.
    RebuildMesh();
  }
}

void ParticleSystem::Emit(int count) {
  // What does not fit under maxParticles is dropped, not kept for later.
  for (int i = 0; i < count && std::ssize(particles_) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  auto pick = [&](glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); };
  const Transform& t = transform();
  // A direction inside the cone: tilt from the axis, then turn about it.
  glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  // The cross product with the y axis shrinks to nothing as the two line up, so a nearly vertical
  // axis uses x as its side instead.
  const glm::vec3 side =
      std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
  const glm::vec3 other = glm::cross(axis, side);
  // The square root spreads directions over the cone instead of crowding them round the axis: with
  // a spread of 30 degrees, a random value of 0.25 tilts by 15. The emission radius below uses it
  // for the same reason.
  const float tilt = glm::radians(spreadDegrees) * std::sqrt(Random01());
  const float turn = glm::two_pi<float>() * Random01();
  const glm::vec3 local =
      axis * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
  const glm::vec3 dir = glm::normalize(t.TransformDirection(local));
  glm::vec3 offset(0);
  if (emitRadius > 0) {
    const float a = glm::two_pi<float>() * Random01(), r = emitRadius * std::sqrt(Random01());
    offset = t.TransformDirection(side * std::cos(a) * r + other * std::sin(a) * r);
  }
  Particle p;
  p.position = t.position() + offset;
  p.velocity = dir * pick(speed);
  p.age = 0;
  // The lower limit keeps the division of age by life in RebuildMesh defined.
  p.life = std::max(pick(lifetime), 1e-3f);
  p.size = pick(size);
  p.angle = glm::two_pi<float>() * Random01();
  p.spin = glm::radians(pick(spinDegreesPerSecond));
  particles_.push_back(p);
}

void ParticleSystem::OnUpdate() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (playing_) {
    elapsed_ += dt;
    if (rate > 0) {
      // The fraction is carried over so that low rates still emit: 50 per second at a step of 0.03
      // gives 1.5, so one particle now, and the remaining 0.5 makes it two in the next step.
      emitDebt_ += rate * dt;
      const int due = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(due);
      Emit(due);
    }
    // Tested after emitting, so the step that reaches the duration still releases its particles.
    if (!loop && elapsed_ >= duration) playing_ = false;
  }
  // Without the clamp, a large drag or a long step would make the factor negative and throw
  // particles backwards. Drag 2 at a step of 0.1 keeps 0.8 of the velocity.
  const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + acceleration * dt) * keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  RebuildMesh();
}

void ParticleSystem::RebuildMesh() {
  // Quads face the main camera; without one they face -z like a plain quad.
  glm::vec3 right(1, 0, 0), up(0, 1, 0);
  if (const Camera* cam = Camera::main()) {
    right = cam->transform().right();
    up = cam->transform().up();
  }
  // Undoes the object's own transform in advance, so the particles stay at their world positions
  // when the object moves.
  const glm::mat4 toLocal = transform().worldToLocal();
  const size_t n = particles_.size();
  std::vector<glm::vec3>& pos = mesh_->EditPositions();
  std::vector<glm::vec2>& uv = mesh_->EditUVs();
  std::vector<glm::vec4>& col = mesh_->EditColors();
  std::vector<glm::vec3>& nrm = mesh_->EditNormals();
  pos.resize(n * 4);
  uv.resize(n * 4);
  col.resize(n * 4);
  nrm.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Half the edge length, blended towards the end factor: size 2 with factor 0.5 starts at 1 and
    // finishes at 0.5.
    const float half = 0.5f * p.size * (1 + (endSizeFactor - 1) * t);
    const float c = std::cos(p.angle) * half, s = std::sin(p.angle) * half;
    // Turns the camera's right and up by the particle's angle, so it spins within the plane facing
    // the viewer.
    const glm::vec3 r = right * c + up * s, u = up * c - right * s;
    // Bottom-left, top-left, top-right, bottom-right: clockwise towards the camera.
    const glm::vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                  p.position + r - u};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const glm::vec4 color = glm::mix(startColor, endColor, t);
    for (int k = 0; k < 4; ++k) {
      pos[i * 4 + k] = glm::vec3(toLocal * glm::vec4(corners[k], 1));
      uv[i * 4 + k] = uvs[k];
      col[i * 4 + k] = color;
      nrm[i * 4 + k] = glm::vec3(0, 0, -1);
    }
  }
  // The index pattern only depends on the count: keep it for the most particles and draw the
  // part that is alive, so steady frames do not allocate.
  const size_t capacity = static_cast<size_t>(std::max(maxParticles, 1));
  // The list is rebuilt only when maxParticles has outgrown it; a lower limit leaves the longer
  // list in place.
  if (mesh_->indexCount() < capacity * 6) {
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q)
      indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    mesh_->SetIndices(std::move(indices));
  }
  // Must follow SetIndices, which resets the range to the whole list. With 10 particles alive out
  // of 1000 it covers 60 of 6000 indices; the rest refer to vertices that are not there and must
  // stay outside the range.
  mesh_->SetSubMesh(0, {0, static_cast<uint32_t>(n * 6)});
}

void ParticleSystem::Describe(FieldWriter& out) const {
  out.Field("isPlaying", playing_);
  out.Field("particleCount", particleCount());
}

}  // namespace ostrel
