#pragma once
// The component that draws a mesh with materials. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/InstanceList.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/RecycledMemory.h"
#include "platform/Scene.h"

namespace ostrel {

// Draws a mesh on its object's transform, one material per submesh (the last material repeats
// for further submeshes). The mesh is shared so many objects can use one model.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
  ~MeshRenderer() override;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  // What is drawn: the mesh, or the simpler one a LodGroup on the object chose for this frame.
  const std::shared_ptr<const Mesh>& drawnMesh() const { return lodMesh_ ? lodMesh_ : mesh_; }
  // The first material; null when there is none.
  const std::shared_ptr<Material>& material() const;
  void SetMaterial(std::shared_ptr<Material> material);
  const RecycledVector<std::shared_ptr<Material>>& materials() const { return materials_; }
  // Swaps the whole set at once (normal look, fading look).
  void SetMaterials(const RecycledVector<std::shared_ptr<Material>>& materials) { materials_ = materials; }
  // The material drawn for a submesh; null when there is none.
  Material* MaterialFor(int submesh) const;

  // World-space box of the mesh on the current transform.
  Bounds worldBounds() const;
  // Rendered when the renderer's object is active, the component enabled and this flag set.
  bool visible = true;
  // Within a queue, lower orders draw first (transparent: before distance sorting).
  int sortingOrder = 0;

  std::string_view TypeName() const override { return "MeshRenderer"; }
  void Describe(FieldWriter& out) const override;

  // Every renderer alive, for the draw pass. Engine use.
  static const std::vector<MeshRenderer*>& All() { return InstanceList<MeshRenderer>::All(); }

 private:
  friend class StaticBatch;  // marks the renderers it draws merged
  friend class LodGroup;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Mesh> lodMesh_;                  // set by a LodGroup while it shows a simpler level
  RecycledVector<std::shared_ptr<Material>> materials_;  // one per figure part: recycled
  uint64_t batchedStamp_ = 0;                            // the static batch refresh that drew it merged
  InstanceList<MeshRenderer> listed_{this};
};

}  // namespace ostrel
