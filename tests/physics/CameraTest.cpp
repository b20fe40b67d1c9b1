/*
 * Checks the camera's screen mapping, its matrices, the choice of main camera and the position
 * shake. The fixture fixes the screen at 540 by 960 pixels, and the expected pixel values are
 * worked out from that size. WorldToScreenPoint is first compared with hand-made numbers; the
 * later tests then use it as the reference for ScreenToWorldPoint, ScreenPointToRay and the
 * product of the two matrices. Tests that loop over cases reset the world each time, so that one
 * camera exists at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/Camera.h"
#include "platform/Input.h"

namespace ostrel::test {
namespace {
class CameraTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    InputFeed::SetScreenSize({540, 960});
  }
  // The default tag makes the new camera a candidate for Camera::main(); pass another tag for one
  // that should only serve as the fallback.
  static Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0),
                            const char* tag = "MainCamera") {
    SceneObject& o = SceneObject::Create("Camera");
    o.SetTag(tag);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
}  // namespace

TEST_F(CameraTest, WorldToScreenFollowsTheFieldOfViewAndTheCameraPose) {
  // At depth 10 the view reaches 10 * t = 5.77 units up and 5.77 * 0.5625 = 3.25 units sideways.
  // Points at exactly those offsets must land on the screen's edge, at y = 960 or x = 540.
  const float t = std::tan(glm::radians(30.0f));  // half of a 60 degree field of view
  const float aspect = 540.0f / 960.0f;
  struct Case {
    const char* name;
    glm::vec3 euler;
    glm::vec4 rect;
    glm::vec3 world;
    glm::vec3 screen;
  } cases[] = {
      {"ahead", {0, 0, 0}, {0, 0, 1, 1}, {0, 0, 10}, {270, 480, 10}},
      {"top edge", {0, 0, 0}, {0, 0, 1, 1}, {0, 10 * t, 10}, {270, 960, 10}},
      {"right edge", {0, 0, 0}, {0, 0, 1, 1}, {10 * t * aspect, 0, 10}, {540, 480, 10}},
      {"turned right: forward is +x, right is -z",
       {0, 90, 0},
       {0, 0, 1, 1},
       {10, 0, -10 * t * aspect},
       {540, 480, 10}},
      {"looking down", {90, 0, 0}, {0, 0, 1, 1}, {0, -10, 10 * t}, {270, 960, 10}},
      {"right half viewport", {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {0, 0, 10}, {405, 480, 10}},
  };
  for (const Case& c : cases) {
    World::Reset();
    Camera& cam = MakeCamera({0, 0, 0}, c.euler);
    // The rect is in fractions of the screen. {0.5, 0, 0.5, 1} starts at pixel 270 and is 270
    // wide, so a point straight ahead lands at 270 + 135 = 405.
    cam.rect = c.rect;
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-2f, c.name);
  }
}

TEST_F(CameraTest, ScreenMappingsInvertEachOther) {
  for (bool ortho : {false, true}) {
    World::Reset();
    Camera& cam = MakeCamera({3, 8, -12}, {30, 20, 5});
    cam.orthographic = ortho;
    // An off-centre viewport makes the inverse undo an offset and a scale as well as the tilted
    // camera pose.
    cam.rect = {0.1f, 0.2f, 0.7f, 0.6f};
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(4, -1, 7), glm::vec3(-6, 2, 30)}) {
      // s.z holds the depth along the camera's forward axis, which ScreenToWorldPoint needs to get
      // back to one point; the pick ray takes only x and y.
      glm::vec3 s = cam.WorldToScreenPoint(p);
      std::string what = std::string(ortho ? "ortho " : "persp ") + std::to_string(p.x);
      ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f, what);
      // The pick ray starts on the near plane and passes through the point.
      Ray ray = cam.ScreenPointToRay(glm::vec2(s));
      // The dot product measures depth along forward, not distance from the camera, so it equals
      // nearClipPlane for slanted rays and for orthographic ones that start off the axis.
      EXPECT_NEAR(glm::dot(ray.origin - cam.transform().position(), cam.transform().forward()),
                  cam.nearClipPlane, 1e-4)
          << what;
      glm::vec3 toPoint = p - ray.origin;
      ExpectNear(glm::normalize(toPoint), ray.direction, 1e-4f, what);
    }
  }
}

TEST_F(CameraTest, MatricesGiveOpenGlClipSpaceThatAgreesWithTheScreenMapping) {
  Camera& cam = MakeCamera({1, 5, -10}, {20, -15, 0});
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 200;
  cam.fieldOfView = 45;
  glm::mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
  // Dividing by w turns clip coordinates into the -1 to 1 range of the visible volume.
  auto ndc = [&](glm::vec3 p) {
    glm::vec4 c = vp * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
  };
  const Transform& t = cam.transform();
  // The 0.5 and 200 here are the near and far planes set above; OpenGL puts them at depth -1 and
  // 1.
  EXPECT_NEAR(ndc(t.position() + t.forward() * 0.5f).z, -1, 1e-4);
  EXPECT_NEAR(ndc(t.position() + t.forward() * 200.0f).z, 1, 1e-3);
  glm::vec3 p(3, 1, 6);
  glm::vec3 s = cam.WorldToScreenPoint(p);
  glm::vec3 n = ndc(p);
  // Maps -1 to 1 onto 0 to 1 and then onto pixels: n.x = 0 gives 270, the middle of the 540 pixel
  // width.
  EXPECT_NEAR((n.x * 0.5f + 0.5f) * 540, s.x, 1e-2);
  EXPECT_NEAR((n.y * 0.5f + 0.5f) * 960, s.y, 1e-2);
  // Camera space: +z ahead, +x to the right.
  glm::vec4 ahead = cam.viewMatrix() * glm::vec4(t.position() + t.forward() * 3.0f + t.right(), 1);
  ExpectNear(glm::vec3(ahead), {1, 0, 3}, 1e-4f, "view space");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({0, 0, 0}, {}, "Untagged");
  Camera& tagged = MakeCamera({0, 0, 0});
  // The tagged camera is made second, yet this depth puts it at the front of allCameras().
  tagged.depth = -1;
  EXPECT_EQ(Camera::main(), &tagged);
  ASSERT_EQ(Camera::allCameras().size(), 2u);
  EXPECT_EQ(Camera::allCameras()[0], &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  // Deactivating the object rules its camera out just as disabling the component does.
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &tagged);
  // The first camera is still inactive, so once the step after Destroy has run no candidate is
  // left.
  Destroy(&tagged.gameObject());
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ShakeMovesTheCameraAndReturnsIt) {
  Camera& cam = MakeCamera({0, 5, -10});
  cam.ShakePosition(0.3f, {1, 0.5f, 0});
  // Six frames are 0.1 s, inside the 0.3 s shake. The 20 that follow bring the total to 0.43 s,
  // past its end, where the position must equal the start exactly, with no drift left over.
  Step(6);
  EXPECT_GT(glm::length(cam.transform().position() - glm::vec3(0, 5, -10)), 1e-3f);
  Step(20);
  EXPECT_EQ(cam.transform().position(), glm::vec3(0, 5, -10));
}

}  // namespace ostrel::test
