/*
 * Checks that the script command tap-object presses at the pixel where the camera sees an object's
 * collider, and that a ray cast through that pixel finds the same object. Run feeds the script's
 * input ahead of each step; during the step Picker notices the press, records its position and
 * casts the ray. Tests then compare Picker's two lists with the path asked for.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "app/PickingHooks.h"
#include "app/ScriptRunner.h"
#include "platform/Camera.h"
#include "platform/Input.h"

namespace ostrel::test {
namespace {
// Casts a ray from the main camera on every new press, as the game's pickers do.
struct Picker : Component {
  std::vector<std::string> picked;
  std::vector<glm::vec2> pressedAt;
  void OnUpdate() override {
    // Only the frame in which the button goes down counts, so one tap adds one entry to each list.
    if (!Input::GetMouseButtonDown()) return;
    pressedAt.push_back(Input::mousePosition());
    RaycastHit hit;
    // The mask admits layer 9 alone, where the cells are; the decoy on layer 0 cannot block the
    // ray.
    bool any = Physics::Raycast(Camera::main()->ScreenPointToRay(Input::mousePosition()), hit, 2000, 1u << 9);
    picked.push_back(any ? hit.gameObject()->Path() : "");
  }
  std::string_view TypeName() const override { return "Picker"; }
};

class PickingTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    InstallPickingHooks();
    InputFeed::SetScreenSize({540, 960});
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 8, -14});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>();
    SceneObject& cells = SceneObject::Create("Cells");
    // The cells stand at x = -3, 0 and 3 and z = 0, 2 and 4, so the decoy below is in front of
    // Cell2.
    for (int i = 0; i < 3; ++i)
      MakeBox("Cell" + std::to_string(i), {-3.0f + 3 * i, 0, 2.0f * i}, {2, 0.5f, 2}, 9, &cells.transform());
    // A cell whose collider sits above its origin, and a decoy on another layer right in front.
    SceneObject& raised = MakeBox("Raised", {0, 0, 6}, {2, 1, 2}, 9, &cells.transform());
    // The collider now spans y = 1.5 to 2.5 and no longer contains the object's origin, so a tap
    // has to aim at the collider's centre.
    raised.GetComponent<BoxCollider>()->center = {0, 2, 0};
    MakeBox("Decoy", {3, 0.5f, 2.5f}, {1, 1, 0.2f}, 0);
    picker = &SceneObject::Create("Input").AddComponent<Picker>();
  }
  ScriptRunner Run(const std::string& text) {
    ScriptRunner r(ParseScript(text).actions);
    // The cap of 120 frames, two seconds, ends the loop even if the script never does.
    for (int i = 0; i < 120 && !r.finished() && !r.failed(); ++i) {
      r.BeforeFrame(1.0f / 60);
      // BeforeFrame may end the script, in which case no further step is run.
      if (r.failed() || r.finished()) break;
      Step();
    }
    return r;
  }
  Picker* picker = nullptr;
};
}  // namespace

TEST_F(PickingTest, TapObjectPressesWhereTheCameraSeesItAndTheRayFindsItAgain) {
  const char* paths[] = {"Cells/Cell0", "Cells/Cell1", "Cells/Cell2", "Cells/Raised"};
  for (const char* path : paths) {
    picker->picked.clear();
    picker->pressedAt.clear();
    ScriptRunner r = Run(std::string("tap-object ") + path + "\n");
    ASSERT_FALSE(r.failed()) << r.failure();
    ASSERT_EQ(picker->picked.size(), 1u) << path;
    EXPECT_EQ(picker->picked[0], path);
    SceneObject& o = FindObject(path);
    glm::vec3 seen = Camera::main()->WorldToScreenPoint(o.GetComponent<BoxCollider>()->worldCenter());
    EXPECT_NEAR(picker->pressedAt[0].x, seen.x, 1e-3) << path;
    EXPECT_NEAR(picker->pressedAt[0].y, seen.y, 1e-3) << path;
  }
}

TEST_F(PickingTest, TapObjectFailsForObjectsTheCameraCannotSee) {
  // The camera is at z = -14 looking towards the origin: one box is behind it, the other in front
  // but far off to the side.
  MakeBox("Behind", {0, 8, -20});
  MakeBox("Aside", {500, 0, 0});
  for (const char* path : {"Behind", "Aside"}) {
    ScriptRunner r = Run(std::string("tap-object ") + path + "\n");
    ASSERT_TRUE(r.failed()) << path;
    EXPECT_NE(r.failure().find("is not seen by a camera"), std::string::npos) << r.failure();
  }
  EXPECT_TRUE(picker->picked.empty());
}

}  // namespace ostrel::test
