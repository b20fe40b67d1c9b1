#pragma once
// The draw pass's side of a static batch: the members it watches and the meshes it merged.
// Engine-internal; main thread only.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/InstanceList.h"
#include "platform/MeshRenderer.h"
#include "platform/StaticBatch.h"

namespace ostrel {

class StaticBatch::State {
 public:
  explicit State(StaticBatch& owner) : owner_(owner) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  struct MergedDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    int sortingOrder = 0;
  };
  const StaticBatch& owner() const { return owner_; }
  // The merged meshes as last built, one per material, layer and sorting order.
  const std::vector<MergedDraw>& merged() const { return merged_; }
  // Renderers drawn merged right now.
  int batchedCount() const { return std::ssize(built_); }

  // Once per drawn frame before gathering: brings every batch up to date.
  static void RefreshAll();
  // Whether the renderer is drawn inside a batch this frame (then not on its own).
  static bool IsBatched(const MeshRenderer& renderer);
  static const std::vector<State*>& All() { return InstanceList<State>::All(); }

 private:
  struct Member {
    MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    glm::mat4 world{1};
    uint32_t firstMaterial = 0, materialCount = 0;  // in the frame's material list
    int layer = 0, sortingOrder = 0;
    bool drawable = false;  // visible, active, every material opaque
    int stableFrames = 0;
  };
  void Refresh(uint64_t stamp);
  void Collect(Transform& node);
  bool SameAsBefore(const Member& now, const Member& before) const;
  void Rebuild();

  StaticBatch& owner_;
  std::vector<Member> members_, previous_;
  std::vector<Material*> materials_, previousMaterials_;
  std::vector<MeshRenderer*> batchable_, built_;
  std::vector<Transform*> stack_;
  std::vector<MergedDraw> merged_;
  InstanceList<State> listed_{this};
};

}  // namespace ostrel
