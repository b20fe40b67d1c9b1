/*
 * Finds which part of a UI layer must be drawn again by comparing this frame's batches with a copy
 * of the last frame's. Update walks both lists by position and joins the bounds of the batches
 * that differ, then hands the new list to Remember, which stores each batch's vertices unrolled
 * through the indices. Cover then marks the tiles the stored triangles may touch and merges them
 * into the rects that covered() returns. The comparison reads what the previous Update stored, so
 * Remember has to run after it.
 */
#include "engine/render/UiLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ostrel::render {
namespace {

// Whether the batch's indices lie inside the list (the renderer skips those that do not).
bool Drawable(const UiBatch& b, std::span<const uint32_t> indices, size_t vertexCount) {
  // An empty batch counts as not drawable, so BatchBounds may read the first index without a check
  // of its own.
  if (b.indexCount == 0 || static_cast<size_t>(b.firstIndex) + b.indexCount > indices.size()) return false;
  for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
    if (indices[k] >= vertexCount) return false;
  return true;
}

uint64_t TextureId(const UiBatch& b) {
  return b.texture ? b.texture->id() : 0;
}
uint64_t TextureVersion(const UiBatch& b) {
  return b.texture ? b.texture->version() : 0;
}

// Pixels within a pixel of the span lo..hi, inside the target. Far-off points are clamped
// before they become ints; the target cuts them anyway.
PixelRect Around(glm::vec2 lo, glm::vec2 hi, glm::ivec2 size) {
  const glm::vec2 limit(static_cast<float>(size.x) + 2, static_cast<float>(size.y) + 2);
  // For x from 10.2 to 20.7 this gives 9 and 22, so the rect starts at 9 and is 13 wide. A span
  // far off one side has both ends clamped to the same value and comes out empty.
  lo = glm::clamp(glm::floor(lo) - 1.0f, glm::vec2(-2), limit);
  hi = glm::clamp(glm::ceil(hi) + 1.0f, glm::vec2(-2), limit);
  return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
          static_cast<int>(hi.y - lo.y)};
}

}  // namespace

PixelRect Union(PixelRect a, PixelRect b) {
  // Empty rects are left out by hand, since their corner would otherwise stretch the result. {0,
  // 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}.
  if (Empty(a)) return Empty(b) ? PixelRect{0} : b;
  if (Empty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Intersection(PixelRect a, PixelRect b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  // Rects that only share an edge have no pixel in common, and a negative width never leaves here.
  if (x1 <= x0 || y1 <= y0) return PixelRect{0};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect BatchBounds(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                      const UiBatch& batch, glm::ivec2 size) {
  if (!Drawable(batch, indices, vertices.size())) return PixelRect{0};
  glm::vec2 lo(vertices[indices[batch.firstIndex]].position), hi = lo;
  for (uint32_t k = batch.firstIndex; k < batch.firstIndex + batch.indexCount; ++k) {
    lo = glm::min(lo, vertices[indices[k]].position);
    hi = glm::max(hi, vertices[indices[k]].position);
  }
  PixelRect r = Around(lo, hi, size);
  if (batch.clip) r = Intersection(r, batch.clipRect);
  return Intersection(r, {0, 0, size.x, size.y});
}

bool UiLayerChanges::Same(const Batch& was, const UiBatch& now, std::span<const UiVertex> vertices,
                          std::span<const uint32_t> indices) const {
  if (was.texture != TextureId(now) || was.version != TextureVersion(now) || was.clip != now.clip ||
      (now.clip && was.clipRect != now.clipRect) || was.count != now.indexCount)
    return false;
  // Equal counts with nothing drawable match only when both are 0. A batch with bad indices is
  // stored with count 0 and so differs every frame, but its empty bounds add nothing to the rect.
  if (!Drawable(now, indices, vertices.size())) return was.count == 0;
  // Vertices are compared byte by byte in index order, so a list that only moved them to other
  // places in the vertex buffer still counts as unchanged.
  for (uint32_t k = 0; k < now.indexCount; ++k)
    if (std::memcmp(&vertices_[was.first + k], &vertices[indices[now.firstIndex + k]], sizeof(UiVertex)) != 0)
      return false;
  return true;
}

void UiLayerChanges::Remember(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                              std::span<const UiBatch> batches, glm::ivec2 size) {
  known_ = true;
  size_ = size;
  batches_.clear();
  vertices_.clear();
  for (const UiBatch& b : batches) {
    Batch kept{TextureId(b),
               TextureVersion(b),
               b.clip,
               b.clipRect,
               static_cast<uint32_t>(vertices_.size()),
               0,
               BatchBounds(vertices, indices, b, size)};
    if (Drawable(b, indices, vertices.size())) {
      kept.count = b.indexCount;
      for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
        vertices_.push_back(vertices[indices[k]]);
    }
    batches_.push_back(kept);
  }
  Cover();
}

void UiLayerChanges::Cover() {
  // Rounds up so the partly filled last column and row get tiles too: 100 by 50 pixels make 4 by 2
  // tiles.
  const glm::ivec2 grid = (size_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(grid.x) * grid.y, 0);
  for (const Batch& b : batches_) {
    for (uint32_t t = 0; t + 2 < b.count; t += 3) {
      const UiVertex* v = &vertices_[b.first + t];
      const glm::vec2 lo = glm::min(glm::min(v[0].position, v[1].position), v[2].position);
      const glm::vec2 hi = glm::max(glm::max(v[0].position, v[1].position), v[2].position);
      PixelRect r = Around(lo, hi, size_);
      if (b.clip) r = Intersection(r, b.clipRect);
      r = Intersection(r, {0, 0, size_.x, size_.y});
      if (Empty(r)) continue;
      // The -1 makes the end the last pixel inside: x 30 with width 4 ends at pixel 33 and marks
      // tiles 0 and 1.
      for (int ty = r.y / kTile; ty <= (r.y + r.w - 1) / kTile; ++ty)
        for (int tx = r.x / kTile; tx <= (r.x + r.z - 1) / kTile; ++tx) tiles_[ty * grid.x + tx] = 1;
    }
  }
  covered_.clear();
  for (int ty = 0; ty < grid.y; ++ty)
    for (int tx = 0; tx < grid.x;) {
      if (!tiles_[ty * grid.x + tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < grid.x && tiles_[ty * grid.x + end]) ++end;
      const PixelRect run(tx * kTile, ty * kTile, (end - tx) * kTile, kTile);
      // A run under the same run of the row below grows that one instead.
      auto same = std::find_if(covered_.begin(), covered_.end(), [&](const PixelRect& c) {
        return c.x == run.x && c.z == run.z && c.y + c.w == run.y;
      });
      if (same != covered_.end())
        same->w += kTile;
      else
        covered_.push_back(run);
      tx = end;
    }
  // Cut to the target only after all runs are merged, because the merge test compares whole tile
  // edges.
  for (PixelRect& c : covered_) c = Intersection(c, {0, 0, size_.x, size_.y});
}

PixelRect UiLayerChanges::Update(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                                 std::span<const UiBatch> batches, glm::ivec2 size) {
  PixelRect changed{0};
  if (!known_ || size != size_) {
    changed = {0, 0, size.x, size.y};
  } else {
    // Batches pair up by position, so one inserted at the front makes each later one compare with
    // its old neighbour.
    for (size_t i = 0; i < std::max(batches_.size(), batches.size()); ++i) {
      const Batch* was = i < batches_.size() ? &batches_[i] : nullptr;
      const UiBatch* now = i < batches.size() ? &batches[i] : nullptr;
      if (was && now && Same(*was, *now, vertices, indices)) continue;
      if (was) changed = Union(changed, was->bounds);
      if (now) changed = Union(changed, BatchBounds(vertices, indices, *now, size));
    }
  }
  Remember(vertices, indices, batches, size);
  return changed;
}

}  // namespace ostrel::render
