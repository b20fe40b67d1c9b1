#pragma once
// Engine-internal: the still part of a camera's scene kept as a layer of colour and depth between
// frames, for a software rasterizer that draws a small scene. While the camera, the light and the
// scene's opaque items hold still, the layer is copied into the frame instead of drawing them
// again; only the items that move and the transparent ones are drawn over it, depth-tested.
// Every opaque item tests and writes depth, so drawing the moving ones last gives the same
// picture (only exact ties of depth can fall the other way).
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"
#include "platform/RenderSettings.h"

namespace ostrel::render {

// What the layer holds, and what this frame must do with it.
class SceneLayerChanges {
 public:
  enum class Use {
    None,    // the camera or the light moved, or an item cannot go under others: draw as usual
    Redraw,  // draw the layer's items into it, then use it
    Reuse,   // the layer still shows its items as they are
  };
  // An opaque item unchanged for this many frames goes into the layer at its next redraw, and
  // makes one happen.
  static constexpr int kSettleFrames = 30;

  // Compares this frame's camera, light and items (in the order gathered) with the last frame's.
  Use Update(const CameraView& camera, const RenderSettings& env, glm::ivec2 size,
             std::span<const DrawItem> items);
  // Whether item `index` of the last Update is in the layer (drawn into it, not over it).
  bool InLayer(size_t index) const { return index < inLayer_.size() && inLayer_[index]; }
  // The layer's pixels are lost or stale: the next frame draws as usual.
  void Forget();

 private:
  // Everything about an item that its pixels depend on.
  struct Item {
    uint64_t mesh = 0, meshVersion = 0, texture = 0, textureVersion = 0;
    int submesh = 0, layer = 0, sortingOrder = 0;
    const Material* material = nullptr;
    glm::vec4 color{0};
    float saturation = 0, value = 0, emission = 0, fog = 0;
    bool unlit = false, transparent = false, additive = false, doubleSided = false;
    bool depthTest = false, depthWrite = false;
    glm::mat4 world{1};
    bool operator==(const Item&) const = default;
  };
  static Item Describe(const DrawItem& item);
  static bool SameView(const CameraView& a, const CameraView& b);
  static bool SameLight(const RenderSettings& a, const RenderSettings& b);

  bool known_ = false;    // last_ and the view hold the last frame's
  bool layered_ = false;  // the layer shows inLayer_'s items under this view
  CameraView view_;
  RenderSettings env_;
  glm::ivec2 size_{0};
  std::vector<Item> last_, now_;
  std::vector<int> stillFrames_;  // frames each item has not changed, up to kSettleFrames
  std::vector<uint8_t> inLayer_;
};

}  // namespace ostrel::render
