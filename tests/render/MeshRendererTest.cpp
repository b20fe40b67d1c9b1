#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class MeshRendererTest : public WorldFixture {};
bool Listed(const MeshRenderer* r) {
  const auto& all = MeshRenderer::All();
  return std::find(all.begin(), all.end(), r) != all.end();
}
}  // namespace

TEST_F(MeshRendererTest, MaterialsAreSharedSwappedAndPickedPerSubmesh) {
  auto mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
  mesh->Append(Mesh::Quad({1, 1}), glm::mat4(1), true);
  auto normal = Material::Create("Lit", "Normal"), glass = Material::Create("Lit", "Alpha");
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
  LoadScene([&] {
    a = &SceneObject::Create("A").AddComponent<MeshRenderer>(mesh, normal);
    b = &SceneObject::Create("B").AddComponent<MeshRenderer>(mesh, normal);
  });
  // One shared material: changing it changes both renderers' look.
  normal->SetFloat("_value", 1.3f);
  EXPECT_FLOAT_EQ(b->MaterialFor(0)->GetFloat("_value"), 1.3f);
  EXPECT_FLOAT_EQ(normal->GetFloat("_saturation"), 0);  // missing floats read 0
  EXPECT_EQ(normal->GetColor("_Color"), glm::vec4(1));  // missing colours read white
  // The last material repeats for further submeshes; a swap replaces the whole set.
  EXPECT_EQ(a->MaterialFor(1), normal.get());
  a->SetMaterials({normal, glass});
  EXPECT_EQ(a->MaterialFor(1), glass.get());
  EXPECT_EQ(b->MaterialFor(1), normal.get());
  // A transparent queue stops depth writes; copies are independent instances.
  glass->SetRenderQueue(RenderQueue::Transparent);
  EXPECT_FALSE(glass->depthWrite);
  Material copy = *normal;
  copy.SetFloat("_value", 0.5f);
  EXPECT_FLOAT_EQ(normal->GetFloat("_value"), 1.3f);
}

TEST_F(MeshRendererTest, RegistryFollowsCreationAndDestruction) {
  MeshRenderer* r[3] = {};
  SceneObject* first = nullptr;
  LoadScene([&] {
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = SceneObject::Create("R" + std::to_string(i));
      if (i == 0) first = &o;
      r[i] = &o.AddComponent<MeshRenderer>();
    }
  });
  for (MeshRenderer* x : r) EXPECT_TRUE(Listed(x));
  Destroy(first);
  Step();
  EXPECT_FALSE(Listed(r[0]));
  EXPECT_TRUE(Listed(r[1]));
  EXPECT_TRUE(Listed(r[2]));
  EXPECT_EQ(MeshRenderer::All().size(), 2u);
}

}  // namespace ostrel::test
