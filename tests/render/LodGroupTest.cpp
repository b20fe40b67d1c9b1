#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/StaticBatchState.h"
#include "platform/LodGroup.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/StaticBatch.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// A tall box (4 units, 12 triangles) that has a far model of a single quad.
class LodGroupTest : public WorldFixture {
 public:
  void SetUp() override {
    WorldFixture::SetUp();
    near = std::make_shared<Mesh>(Mesh::Box({1, 4, 1}));
    far = std::make_shared<Mesh>(Mesh::Quad({1, 4}));
    LoadScene([&] {
      SceneObject& city = SceneObject::Create("City");
      batch = &city.AddComponent<StaticBatch>();
      batch->settleFrames = 2;
      SceneObject& tower = SceneObject::Create("Tower", &city.transform());
      renderer = &tower.AddComponent<MeshRenderer>(near, Material::Create("Lit", "Body"));
      lod = &tower.AddComponent<LodGroup>();
      lod->levels = {{0.1f, far}};
    });
  }
  // A 60 degree camera `distance` units in front of the tower, seeing the layers of `mask`.
  static LodGroup::View At(float distance, uint32_t mask = 0xffffffffu) {
    const glm::mat4 projection = render::CameraView::Perspective(60, 9.0f / 16, 0.3f, 1000);
    const glm::mat4 view = render::CameraView::LookAt({0, 2, -distance}, {0, 2, 0});
    return {projection * view, projection[1][1], mask};
  }
  // Two frames of a still camera: levels follow views at rest.
  static void Choose(std::span<const LodGroup::View> views) {
    LodGroup::ChooseAll(views);
    LodGroup::ChooseAll(views);
  }
  static void Choose(std::initializer_list<LodGroup::View> views) {
    Choose(std::span(views.begin(), views.size()));
  }

  std::shared_ptr<Mesh> near, far;
  StaticBatch* batch = nullptr;
  MeshRenderer* renderer = nullptr;
  LodGroup* lod = nullptr;
};

}  // namespace

TEST_F(LodGroupTest, TheFirstViewThatSeesTheObjectPicksTheLevelByItsHeightOnScreen) {
  // The box's sphere spans about 3.7 / distance of the view's height: far model beyond 37 units.
  struct Case {
    std::vector<LodGroup::View> views;
    int level;
  } cases[] = {
      {{At(10)}, 0},
      {{At(30)}, 0},
      {{At(45)}, 1},
      {{At(400)}, 1},
      {{At(10, 1u << 5), At(400)}, 1},  // the close camera does not see layer 0
      {{At(400, 1u << 5)}, 0},          // nothing sees it: its own mesh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Choose(c.views);
    EXPECT_EQ(lod->currentLevel(), c.level);
    EXPECT_EQ(renderer->drawnMesh(), c.level ? far : near);
    EXPECT_EQ(renderer->mesh(), near) << "the renderer keeps its own mesh";
  }
  // A group that stops showing gives the renderer its own mesh back.
  Choose({At(400)});
  lod->SetEnabled(false);
  EXPECT_EQ(renderer->drawnMesh(), near);
  Choose({At(400)});
  EXPECT_EQ(renderer->drawnMesh(), near) << "a disabled group chooses nothing";
  lod->SetEnabled(true);
  Choose({At(400)});
  EXPECT_EQ(renderer->drawnMesh(), far);
  renderer->gameObject().SetActive(false);
  EXPECT_EQ(renderer->drawnMesh(), near);
}

TEST_F(LodGroupTest, AMovingCameraChangesLevelsOnlyOnceAtRestOrNowAndThen) {
  Choose({At(10)});
  int frame = 0;
  for (; frame < 3 * LodGroup::kMovingChoiceInterval && lod->currentLevel() == 0; ++frame) {
    const LodGroup::View view = At(100 + frame);  // flying away
    LodGroup::ChooseAll(std::span(&view, 1));
  }
  EXPECT_EQ(frame, LodGroup::kMovingChoiceInterval) << "chosen every so often while moving";
  Choose({At(10)});
  EXPECT_EQ(lod->currentLevel(), 0) << "and at once when it stops";
}

TEST_F(LodGroupTest, AStaticBatchMergesTheLevelShownAndRebuildsWhenItChanges) {
  auto settle = [&](float distance) {
    for (int i = 0; i <= batch->settleFrames; ++i) {
      const LodGroup::View view = At(distance);
      LodGroup::ChooseAll(std::span(&view, 1));
      StaticBatch::State::RefreshAll();
    }
  };
  Choose({At(10)});
  settle(10);
  ASSERT_EQ(batch->state().merged().size(), 1u);
  EXPECT_EQ(batch->state().merged()[0].mesh->indexCount(), near->indexCount());
  Choose({At(400)});
  StaticBatch::State::RefreshAll();
  EXPECT_FALSE(StaticBatch::State::IsBatched(*renderer)) << "drawn on its own while the new level settles";
  EXPECT_TRUE(batch->state().merged().empty());
  settle(400);
  ASSERT_EQ(batch->state().merged().size(), 1u);
  EXPECT_EQ(batch->state().merged()[0].mesh->indexCount(), far->indexCount());
}

}  // namespace ostrel::test
