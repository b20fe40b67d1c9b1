// When a kept layer of a still scene may be reused, must be redrawn, or cannot serve, and which
// items it holds.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/render/SceneLayer.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace ostrel::test {
using render::CameraView;
using render::DrawItem;
using Use = render::SceneLayerChanges::Use;

namespace {

constexpr glm::ivec2 kLayerSize{100, 200};

// A wall and a box that are opaque, and a transparent pane, seen by one camera.
struct Scene {
  Mesh box = Mesh::Box({1, 1, 1});
  Material wall{"Lit"}, mover{"Lit"}, glass{"Unlit"};
  // The items point at the mesh and materials above, so a Scene must stay where it was built: a
  // copy would still point into the first one.
  std::vector<DrawItem> items;
  CameraView camera;
  RenderSettings env;

  Scene() {
    glass.SetRenderQueue(RenderQueue::Transparent);
    items = {{&box, 0, &wall}, {&box, 0, &mover}, {&box, 0, &glass}};
    camera.position = {0, 0, -5};
    camera.view = CameraView::LookAt(camera.position, {0, 0, 0});
  }
  // Sets the item's place outright instead of adding to it, so a second call with the same x
  // leaves the item still.
  void Move(size_t item, float x) { items[item].world = glm::translate(glm::mat4(1), glm::vec3(x, 0, 0)); }
};

struct Case {
  std::string name;
  std::function<void(Scene&, int frame)> change;  // before each frame's Update
  std::vector<Use> uses;
  std::vector<bool> inLayer;  // after the last frame, per item
};

}  // namespace

// The usual run is None on the first frame, with nothing to compare against, Redraw on the second,
// when the view has held still once, and Reuse after that. A changed view, light or item count
// starts this over with None; a changed kept item costs one Redraw, which leaves it out.
TEST(SceneLayerChanges, ReusedOnlyWhileTheViewAndTheItemsItHoldsStayTheSame) {
  const std::vector<Case> cases = {
      {"nothing changes", [](Scene&, int) {}, {Use::None, Use::Redraw, Use::Reuse, Use::Reuse}, {1, 1, 0}},
      {"the camera moves",
       [](Scene& s, int f) {
         // Only the position is edited and the view matrix stays as it was, so the position has to
         // be compared by itself.
         if (f == 2) s.camera.position.x += 0.01f;
       },
       {Use::None, Use::Redraw, Use::None, Use::Redraw},
       {1, 1, 0}},
      {"the view turns",
       [](Scene& s, int f) {
         if (f == 2) s.camera.view = CameraView::LookAt(s.camera.position, {0.1f, 0, 0});
       },
       {Use::None, Use::Redraw, Use::None, Use::Redraw},
       {1, 1, 0}},
      {"the light changes",
       [](Scene& s, int f) {
         if (f == 2) s.env.lightIntensity += 0.1f;
       },
       {Use::None, Use::Redraw, Use::None, Use::Redraw},
       {1, 1, 0}},
      {"a box moves every frame",
       [](Scene& s, int f) { s.Move(1, 0.1f * f); },
       {Use::None, Use::Redraw, Use::Reuse, Use::Reuse},
       {1, 0, 0}},
      {"the transparent pane moves every frame",
       [](Scene& s, int f) { s.Move(2, 0.1f * f); },
       {Use::None, Use::Redraw, Use::Reuse, Use::Reuse},
       {1, 1, 0}},
      {"a kept item's colour changes",
       [](Scene& s, int f) {
         // The wall was in the layer drawn on frame 1, so frame 2 draws the layer again without
         // it, and frame 3 can reuse that one.
         if (f == 2) s.wall.SetColor({1, 0, 0, 1});
       },
       {Use::None, Use::Redraw, Use::Redraw, Use::Reuse},
       {0, 1, 0}},
      {"a kept item's glow changes",
       [](Scene& s, int f) {
         if (f == 2) s.wall.SetFloat("_Emission", 0.5f);
       },
       {Use::None, Use::Redraw, Use::Redraw, Use::Reuse},
       {0, 1, 0}},
      {"a kept item's mesh changes in place",
       [](Scene& s, int f) {
         // The three items share this mesh, so the redraw on frame 2 leaves the layer empty, and
         // it is still reused on frame 3.
         if (f == 2) s.box.SetColors(std::vector<glm::vec4>(s.box.vertexCount(), glm::vec4(0.5f)));
       },
       {Use::None, Use::Redraw, Use::Redraw, Use::Reuse},
       {0, 0, 0}},
      {"an item is added",
       [](Scene& s, int f) {
         // A longer list gives None although the view is unchanged; the Redraw on the next frame
         // already takes the new item in.
         if (f == 2) s.items.push_back({&s.box, 0, &s.wall});
       },
       {Use::None, Use::Redraw, Use::None, Use::Redraw},
       {1, 1, 0, 1}},
      {"an opaque item does not write depth",
       [](Scene& s, int) { s.mover.depthWrite = false; },
       {Use::None, Use::None, Use::None},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    render::SceneLayerChanges changes;
    std::vector<Use> uses;
    for (int f = 0; f < std::ssize(c.uses); ++f) {
      // The edit comes before Update, so one made at f == 2 first shows in uses[2].
      c.change(scene, f);
      uses.push_back(changes.Update(scene.camera, scene.env, kLayerSize, scene.items));
    }
    EXPECT_EQ(uses, c.uses);
    for (size_t i = 0; i < c.inLayer.size(); ++i) EXPECT_EQ(changes.InLayer(i), c.inLayer[i]) << "item " << i;
  }
}

TEST(SceneLayerChanges, AnItemThatStopsMovingJoinsTheLayerOnceSettledAndForgetStartsOver) {
  Scene scene;
  render::SceneLayerChanges changes;
  const auto frame = [&] { return changes.Update(scene.camera, scene.env, kLayerSize, scene.items); };
  frame();
  scene.Move(1, 1);
  EXPECT_EQ(frame(), Use::Redraw);
  EXPECT_FALSE(changes.InLayer(1));
  scene.Move(1, 2);
  EXPECT_EQ(frame(), Use::Reuse);
  // The frame that saw the last move does not count as still. After it, kSettleFrames - 1 still
  // frames reuse the layer, and the next one redraws it with the box inside; a count of 3 would
  // give two reuses, then the redraw.
  for (int i = 1; i < render::SceneLayerChanges::kSettleFrames; ++i) ASSERT_EQ(frame(), Use::Reuse) << i;
  EXPECT_EQ(frame(), Use::Redraw);
  EXPECT_TRUE(changes.InLayer(1));
  EXPECT_EQ(frame(), Use::Reuse);

  changes.Forget();
  EXPECT_EQ(frame(), Use::None);
  EXPECT_EQ(frame(), Use::Redraw);
  // A target of another size needs another layer.
  EXPECT_EQ(changes.Update(scene.camera, scene.env, kLayerSize * 2, scene.items), Use::None);
}

}  // namespace ostrel::test
