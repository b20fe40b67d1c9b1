#pragma once
// Levels of detail: a simpler mesh for an object that stands small on screen, so a view of a
// whole city of models costs the triangles it can show. Main thread only.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/InstanceList.h"
#include "platform/Mesh.h"
#include "platform/RecycledMemory.h"
#include "platform/Scene.h"

namespace ostrel {

// Swaps the mesh that its object's MeshRenderer draws for a simpler one while the object's height
// on screen is under a level's share of the view's height. The renderer keeps its own mesh for
// everything else (bounds, state dumps); the level is chosen only where frames are drawn, against
// the first camera in drawing order that sees the object's layer.
class LodGroup : public Component {
 public:
  struct Level {
    float screenHeight = 0;  // drawn below this share of the view's height
    // Laid out like the renderer's mesh: the same submeshes, for the same materials.
    std::shared_ptr<const Mesh> mesh;
  };
  // From the largest share down; the smallest share the object is under wins.
  RecycledVector<Level> levels;  // every city tower has one: recycled

  // 0 while the renderer's own mesh is drawn, else 1 + the level's index.
  int currentLevel() const { return current_; }

  std::string_view TypeName() const override { return "LodGroup"; }
  void Describe(FieldWriter& out) const override;
  void OnDisable() override;

  // Engine use, once per drawn frame before batching.
  struct View {
    glm::mat4 viewProj{1};
    float yScale = 1;  // the projection's vertical scale (cot of half the field of view)
    uint32_t cullingMask = 0xffffffffu;
  };
  // Levels follow the views once they are still, and every this many calls while they move.
  static constexpr int kMovingChoiceInterval = 30;
  static void ChooseAll(std::span<const View> views);
  static const std::vector<LodGroup*>& All() { return InstanceList<LodGroup>::All(); }
  // The object's height on screen as a share of the view's height, from its bounds' sphere.
  static float ScreenHeight(const Bounds& worldBounds, const View& view);

 private:
  void Show(int level);
  int current_ = 0;
  InstanceList<LodGroup> listed_{this};
};

}  // namespace ostrel
