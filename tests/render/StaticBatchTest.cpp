/*
 * Checks that still renderers below a static batch are merged into one world-space mesh per
 * material, and that a changed, hidden or destroyed one drops out at the next refresh. The fixture
 * builds a small city, and the tests move the batch on by calling RefreshAll, so they edit
 * something, refresh, then look. Membership shows in triangle counts: a box gives 12 and a quad 2.
 * The last test checks the submesh copy by itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/StaticBatchState.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/StaticBatch.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Two towers of a two-material model (a box body, a quad window) under one batch, and a third
// model with the body material only.
class StaticBatchTest : public WorldFixture {
 public:
  void SetUp() override {
    WorldFixture::SetUp();
    body = Material::Create("Lit", "Body");
    windows = Material::Create("Lit", "Windows");
    auto model = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    model->Append(Mesh::Quad({0.5f, 0.5f}), glm::translate(glm::mat4(1), {0, 0, -0.6f}), true);
    auto plain = std::make_shared<Mesh>(Mesh::Box({2, 1, 1}));
    LoadScene([&] {
      SceneObject& root = SceneObject::Create("City");
      batch = &root.AddComponent<StaticBatch>();
      batch->settleFrames = 3;
      for (int i = 0; i < 2; ++i) {
        SceneObject& cell = SceneObject::Create("Cell" + std::to_string(i), &root.transform());
        cell.transform().SetPosition({i * 10.0f, 0, 0});
        SceneObject& tower = SceneObject::Create("Tower", &cell.transform());
        towers[i] = &tower.AddComponent<MeshRenderer>(model, body);
        towers[i]->SetMaterials({body, windows});
      }
      towers[2] = &SceneObject::Create("Hall", &root.transform()).AddComponent<MeshRenderer>(plain, body);
      outside = &SceneObject::Create("Crane").AddComponent<MeshRenderer>(plain, body);
    });
  }
  // Runs one refresh more than settleFrames, so 4 with the 3 set in SetUp; a single refresh is not
  // enough to join.
  void Settle() {
    for (int i = 0; i <= batch->settleFrames; ++i) StaticBatch::State::RefreshAll();
  }
  // Matches the material by identity, since body and windows are both made from "Lit", and gives 0
  // when no merged mesh uses it.
  size_t MergedTriangles(const Material& m) const {
    for (const auto& d : batch->state().merged())
      if (d.material.get() == &m) return d.mesh->indexCount() / 3;
    return 0;
  }

  // Public because the edits in the change table reach these through a StaticBatchTest reference,
  // which a test's own subclass could not do with protected members.
  std::shared_ptr<Material> body, windows;
  StaticBatch* batch = nullptr;
  MeshRenderer* towers[3] = {};
  MeshRenderer* outside = nullptr;
};

}  // namespace

TEST_F(StaticBatchTest, SettledRenderersMergeIntoOneMeshPerMaterialInWorldSpace) {
  StaticBatch::State::RefreshAll();
  EXPECT_FALSE(StaticBatch::State::IsBatched(*towers[0])) << "joined before settling";
  Settle();
  EXPECT_EQ(batch->state().batchedCount(), 3);
  EXPECT_EQ(batch->state().merged().size(), 2u);
  for (MeshRenderer* t : towers) EXPECT_TRUE(StaticBatch::State::IsBatched(*t));
  EXPECT_FALSE(StaticBatch::State::IsBatched(*outside));
  EXPECT_EQ(MergedTriangles(*body), 3 * 12u);
  EXPECT_EQ(MergedTriangles(*windows), 2 * 2u);
  // Only the quad's own vertices went into the windows mesh, moved to each tower's cell.
  for (const auto& d : batch->state().merged()) {
    if (d.material != windows) continue;
    // Two quads of 4 vertices; the box vertices of the shared model must not come along. The right
    // edge is the second cell's x of 10 plus half the quad's width, 0.25.
    EXPECT_EQ(d.mesh->vertexCount(), 8u);
    EXPECT_NEAR(d.mesh->bounds().max.x, 10.25f, 1e-4f);
    EXPECT_NEAR(d.mesh->bounds().min.z, -0.6f, 1e-4f);
  }
}

TEST_F(StaticBatchTest, AChangedRendererIsDrawnOnItsOwnAtOnceAndRejoinsOnceSettled) {
  struct Change {
    std::string name;
    std::function<void(StaticBatchTest&)> apply;
    int bodyTrianglesLeft;  // in the merged body mesh after the change
  };
  // With tower 0 out, tower 1 and the hall leave 2 * 12 = 24 body triangles. The windows material
  // is on both towers, so turning it transparent takes both out whole, body included, and leaves
  // the hall's 12.
  const Change changes[] = {
      {"moved",
       [](StaticBatchTest& t) {
         // Moves the cell, not the tower, so the change has to be noticed through the parent.
         t.towers[0]->transform().parent()->SetPosition({0, 1, 0});
       },
       24},
      {"materials swapped",
       [](StaticBatchTest& t) {
         t.towers[0]->SetMaterials({t.windows, t.body});
       },
       24},
      {"hidden", [](StaticBatchTest& t) { t.towers[0]->visible = false; }, 24},
      {"turned transparent", [](StaticBatchTest& t) { t.windows->SetRenderQueue(RenderQueue::Transparent); },
       12},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // gtest has already built the city for the first change. Later ones need a new one, or an edit
    // such as the transparent queue would carry over.
    if (&c != &changes[0]) {  // a fresh city for each change
      TearDown();
      SetUp();
    }
    Settle();
    c.apply(*this);
    StaticBatch::State::RefreshAll();
    EXPECT_FALSE(StaticBatch::State::IsBatched(*towers[0]));
    EXPECT_TRUE(StaticBatch::State::IsBatched(*towers[2]));
    EXPECT_EQ(MergedTriangles(*body), static_cast<size_t>(c.bodyTrianglesLeft));
    if (c.name == "hidden" || c.name == "turned transparent") continue;  // stays out while so
    Settle();
    EXPECT_TRUE(StaticBatch::State::IsBatched(*towers[0]));
    EXPECT_EQ(batch->state().batchedCount(), 3);
  }
}

TEST_F(StaticBatchTest, DestroyedOrDeactivatedMembersAndADisabledBatchLeaveNothingBehind) {
  Settle();
  // Destroying the cell takes its tower along, so towers[1] must not be used after this.
  Destroy(&towers[1]->transform().parent()->gameObject());
  Step();  // destruction takes effect at the end of the frame
  StaticBatch::State::RefreshAll();
  EXPECT_EQ(MergedTriangles(*body), 2 * 12u);
  EXPECT_EQ(MergedTriangles(*windows), 2u);

  towers[0]->gameObject().SetActive(false);
  StaticBatch::State::RefreshAll();
  EXPECT_EQ(MergedTriangles(*body), 12u);
  EXPECT_EQ(MergedTriangles(*windows), 0u);

  batch->SetEnabled(false);
  StaticBatch::State::RefreshAll();
  EXPECT_TRUE(batch->state().merged().empty());
  EXPECT_FALSE(StaticBatch::State::IsBatched(*towers[2]));
}

TEST(Mesh, AppendSubMeshTakesOnlyItsVerticesAndKeepsFacesOutwardWhenMirrored) {
  Mesh source = Mesh::Box({1, 1, 1});
  source.Append(Mesh::Quad({1, 1}), glm::mat4(1), true);
  Mesh merged;
  // Mirroring in x flips the sign of the cross product's z, so the winding has to be reversed for
  // the faces to point to -z still. The stored normals must agree with it.
  merged.AppendSubMesh(source, 1, glm::scale(glm::mat4(1), {-1, 1, 1}));
  merged.AppendSubMesh(source, 7, glm::mat4(1));  // no such submesh: nothing
  ASSERT_EQ(merged.vertexCount(), 4u);
  ASSERT_EQ(merged.submeshCount(), 1);
  EXPECT_TRUE(merged.Validate());
  const auto& p = merged.positions();
  const auto& ix = merged.indices();
  for (size_t i = 0; i < ix.size(); i += 3) {
    // The quad faces -z (the camera) before and after the mirror in x.
    const glm::vec3 face = glm::cross(p[ix[i + 1]] - p[ix[i]], p[ix[i + 2]] - p[ix[i]]);
    EXPECT_LT(face.z, 0);
    EXPECT_LT(merged.normals()[ix[i]].z, 0);
  }
}

}  // namespace ostrel::test
