// The city's tower models: light enough for a whole city on a software renderer, and of the same
// size as the stacking floors they stand for, so placement, markers and effects still fit.
#include <gtest/gtest.h>

#include "city/FloorMode.h"
#include "content/CityLayout.h"
#include "content/CityTowers.h"
#include "content/TowerModels.h"
#include "platform/LodGroup.h"
#include "platform/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

class CityTowerModels : public WorldFixture {};

Bounds Scaled(const Bounds& b) {
  return {b.min * city::kTowerScale, b.max * city::kTowerScale};
}

TEST_F(CityTowerModels, AreLowPolyAndAsLargeAsTheirStackingFloors) {
  using towers::FloorKind;
  const float H = towers::kFloorHeight;
  // Floors of a finished tower per colour, and the floor that makes each model's top.
  const int kFloors[4] = {6, 4, 4, 5};
  const FloorKind kTop[5] = {FloorKind::MiddleA, FloorKind::MiddleA, FloorKind::PlainRoof,
                             FloorKind::BestRoof, FloorKind::BestRoof};
  size_t triangles = 0, farTriangles = 0;
  for (int type = 1; type <= 4; ++type)
    for (int model = 0; model < 5; ++model) {
      SCOPED_TRACE("colour " + std::to_string(type) + " model " + std::to_string(model));
      SceneObject& o = city::TowerTemplate(type, model).Instantiate();
      auto* renderer = o.GetComponent<MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      ASSERT_NE(o.GetComponent<FloorMode>(), nullptr);
      const Mesh& mesh = *renderer->mesh();
      const char* why = "";
      ASSERT_TRUE(mesh.Validate(&why)) << why;
      // The body drawn with the surface material, the windows with the window material.
      ASSERT_EQ(mesh.submeshCount(), 2);
      EXPECT_GT(mesh.submeshes()[0].indexCount, 0u);
      EXPECT_GT(mesh.submeshes()[1].indexCount, 0u);
      const size_t tris = mesh.indexCount() / 3;
      EXPECT_LE(tris, 360u);
      EXPECT_LE(mesh.vertexCount(), 2 * tris + 40);
      triangles += tris;

      // Footprint of the ground floor (plinth and awnings), standing on the pivot.
      const towers::FloorModel& ground = towers::Floor(type, FloorKind::Ground);
      Bounds floor = Scaled(ground.body->bounds());
      const Bounds& b = mesh.bounds();
      EXPECT_NEAR(b.min.y, 0, 0.01f);
      EXPECT_NEAR(b.min.z, floor.min.z, 0.04f);
      if (model > 0) {
        EXPECT_NEAR(b.min.x, floor.min.x, 0.04f);
        EXPECT_NEAR(b.max.x, floor.max.x, 0.04f);
        EXPECT_NEAR(b.max.z, floor.max.z, 0.04f);
        // The top floor's own top, over the floors under it.
        const float under = (kFloors[type - 1] - 1) * H * city::kTowerScale;
        const Bounds roof = Scaled(towers::Floor(type, kTop[model]).body->bounds());
        EXPECT_NEAR(b.max.y, under + roof.max.y + H / 2 * city::kTowerScale, 0.03f * b.max.y);
      } else {
        // Scaffolding stands round the walls and the crane rises over the unfinished top.
        EXPECT_GT(b.max.x, floor.max.x);
        EXPECT_GT(b.max.z, floor.max.z);
      }

      // From afar: the same layout and outline with far fewer faces.
      auto* lod = o.GetComponent<LodGroup>();
      ASSERT_NE(lod, nullptr);
      ASSERT_EQ(lod->levels.size(), 1u);
      const Mesh& far = *lod->levels[0].mesh;
      ASSERT_TRUE(far.Validate(&why)) << why;
      ASSERT_EQ(far.submeshCount(), 2);
      EXPECT_GT(far.submeshes()[1].indexCount, 0u) << "lit windows show from afar too";
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(far.bounds().min[axis], b.min[axis], 0.05f * b.size().y);
        EXPECT_NEAR(far.bounds().max[axis], b.max[axis], 0.05f * b.size().y);
      }
      farTriangles += far.indexCount() / 3;
      Destroy(&o);
    }
  // A whole city draws about 140 of these.
  EXPECT_LE(triangles / 20, 250u);
  EXPECT_LE(farTriangles / 20, 85u);
}

}  // namespace
}  // namespace ostrel::test
