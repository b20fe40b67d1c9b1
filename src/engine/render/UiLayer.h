#pragma once
// Engine-internal: the interface kept as a layer of its own between frames, for a software
// rasterizer that scales a small scene up. The layer is redrawn only inside the rect where this
// frame's draw list differs from the last one, then laid over the scaled-up scene only where it
// has pixels, so an interface that holds still costs one blend a covered pixel instead of every
// panel, dim and glow blended again.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace ostrel::render {

// x, y (bottom-left), width, height in target pixels; empty when width or height is 0.
using PixelRect = glm::ivec4;

// What the layer last showed, and where the next draw list differs from it.
class UiLayerChanges {
 public:
  // The rect of a target of `size` to redraw for this draw list (the whole target after Forget
  // or a change of size), and remembers the list. A batch differs when its texture, the texture's
  // pixels, its clip or any of its vertices do; the rect covers it as it was and as it is now.
  PixelRect Update(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                   std::span<const UiBatch> batches, glm::ivec2 size);
  // The layer's pixels are lost or stale: the next Update redraws everything.
  void Forget() { known_ = false; }
  // Rects that together hold every pixel the last list can touch, in whole tiles, a row at a time.
  const std::vector<PixelRect>& covered() const { return covered_; }
  static constexpr int kTile = 32;

 private:
  struct Batch {
    uint64_t texture = 0, version = 0;
    bool clip = false;
    glm::ivec4 clipRect{0};
    uint32_t first = 0, count = 0;  // into vertices_, one per index
    PixelRect bounds{0};
  };
  void Remember(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                std::span<const UiBatch> batches, glm::ivec2 size);
  bool Same(const Batch& was, const UiBatch& now, std::span<const UiVertex> vertices,
            std::span<const uint32_t> indices) const;

  bool known_ = false;
  glm::ivec2 size_{0};
  std::vector<Batch> batches_;
  std::vector<UiVertex> vertices_;  // each batch's vertices in index order
  std::vector<uint8_t> tiles_;      // 1 where a triangle may touch the tile
  std::vector<PixelRect> covered_;
  void Cover();
};

// The pixels a batch can touch: its triangles' bounds, a pixel wider, inside its clip and the target.
PixelRect BatchBounds(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                      const UiBatch& batch, glm::ivec2 size);
// The smallest rect holding both; an empty rect adds nothing.
PixelRect Union(PixelRect a, PixelRect b);
PixelRect Intersection(PixelRect a, PixelRect b);
inline bool Empty(PixelRect r) {
  return r.z <= 0 || r.w <= 0;
}

}  // namespace ostrel::render
