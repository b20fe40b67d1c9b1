/*
 * Drives a ParticleSystem by hand: each test builds a scene, emits particles or starts a rate,
 * steps time with Simulate and then reads the particle count or the generated mesh. The fixture
 * turns automatic play off, fixes lifetimes at one second and seeds the system, so a test sets
 * only the fields it is about.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class ParticleTest : public WorldFixture {
 protected:
  ParticleSystem& Make() {
    ParticleSystem* ps = nullptr;
    LoadScene([&] {
      SceneObject& cam = SceneObject::Create("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<Camera>();
      cam.transform().SetPosition({0, 0, -5});
      SceneObject& fx = SceneObject::Create("Dust");
      fx.transform().SetPosition({2, 0, 0});
      ps = &fx.AddComponent<ParticleSystem>();
      ps->playOnStart = false;
      ps->lifetime = {1, 1};
      ps->SetSeed(7);
    });
    return *ps;
  }
};
}  // namespace

TEST_F(ParticleTest, BurstsLiveTheirLifetimeAsQuadsFacingTheCamera) {
  ParticleSystem& ps = Make();
  ASSERT_NE(ps.GetComponent<MeshRenderer>(), nullptr);  // drawn through a renderer it added
  ps.Emit(10);
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 10);
  const Mesh& m = ps.mesh();
  ASSERT_EQ(m.vertexCount(), 40u);
  EXPECT_EQ(m.submeshes()[0].indexCount, 60u);
  // Each quad's winding faces the camera (looking along +z): its normal points to -z.
  const auto& p = m.positions();
  const auto& ix = m.indices();
  for (size_t q = 0; q < 10; ++q) {
    const glm::vec3 n = glm::cross(p[ix[q * 6 + 1]] - p[ix[q * 6]], p[ix[q * 6 + 2]] - p[ix[q * 6]]);
    EXPECT_LT(n.z, 0);
  }
  // The age is now 0.5 + 0.6 = 1.1 seconds, past the lifetime of 1; the submesh stays but must
  // draw nothing.
  ps.Simulate(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(ps.mesh().submeshes()[0].indexCount, 0u);
}

TEST_F(ParticleTest, RateEmitsWhilePlayingUpToTheCapAndStopsAfterItsDuration) {
  ParticleSystem& ps = Make();
  ps.rate = 30;
  ps.lifetime = {5, 5};
  ps.loop = false;
  ps.duration = 1;
  ps.Play();
  // Two seconds of steps against a duration of one: 30 particles a second for 1 second, none of
  // them dead yet at a lifetime of 5.
  for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_NEAR(ps.particleCount(), 30, 1);

  ps.maxParticles = 40;
  ps.Emit(100);
  EXPECT_EQ(ps.particleCount(), 40);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, MotionFollowsSpeedAccelerationAndTheObjectsSpace) {
  ParticleSystem& ps = Make();
  ps.speed = {2, 2};
  ps.spreadDegrees = 0;
  ps.direction = {0, 1, 0};
  ps.size = {0.2f, 0.2f};
  ps.Emit(1);
  ps.Simulate(0.25f);
  // Straight up from the object at (2, 0, 0); vertices are local to the object.
  glm::vec3 centre(0);
  // Averaging the quad's four corners gives the particle's centre, here 2 * 0.25 = 0.5 up.
  for (const glm::vec3& v : ps.mesh().positions()) centre += v / 4.0f;
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  ps.acceleration = {0, -8, 0};
  // Velocity must change before position does; the other order would move the particle by another
  // 2 * 0.25, to 1.0.
  ps.Simulate(0.25f);  // velocity 2 - 2 = 0 after this step: moved 0 in this step
  centre = glm::vec3(0);
  for (const glm::vec3& v : ps.mesh().positions()) centre += v / 4.0f;
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
}

}  // namespace ostrel::test
