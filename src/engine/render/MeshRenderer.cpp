// The mesh renderer component and the registry the draw pass walks.
#include "platform/MeshRenderer.h"

#include <algorithm>

#include "platform/Material.h"

namespace ostrel {
namespace {
// Ties a shared mesh to a list of materials indexed by submesh and answers queries about both. The
// first slot doubles as the single material that material() and SetMaterial work with. This null
// pointer gives material() something to refer to when the list is empty.
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

MeshRenderer::MeshRenderer() = default;

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : MeshRenderer() {
  mesh_ = std::move(mesh);
  // A null material adds no slot, so the list stays empty and lookups give null.
  if (material) materials_.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() = default;

const std::shared_ptr<Material>& MeshRenderer::material() const {
  return materials_.empty() ? kNoMaterial : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

Material* MeshRenderer::MaterialFor(int submesh) const {
  if (materials_.empty()) return nullptr;
  // Submeshes beyond the list share the last material, and negative ones take the first: with two
  // materials, submesh 5 uses slot 1.
  const size_t i = std::min(static_cast<size_t>(std::max(submesh, 0)), materials_.size() - 1);
  return materials_[i].get();
}

Bounds MeshRenderer::worldBounds() const {
  // Without a mesh the box has zero size and sits at the object's position.
  if (!mesh_) return Bounds{transform().position(), transform().position()};
  return mesh_->bounds().Transformed(transform().localToWorld());
}

void MeshRenderer::Describe(FieldWriter& out) const {
  out.Field("vertexCount", static_cast<int>(mesh_ ? mesh_->vertexCount() : 0));
  Json names = Json::MakeArray();
  // An empty slot is written as an empty name, so list positions still match the slots.
  for (const auto& m : materials_) names.Push(Json(m ? m->name() : std::string()));
  out.Field("materials", std::move(names));
}

}  // namespace ostrel
