#pragma once
// Engine-internal: GPU copies of meshes and textures, keyed by the CPU object's identity and
// refreshed when its version moves on. Copies of released identities are freed on Collect().
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Texture.h"

namespace ostrel::render {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  size_t vertexCapacity = 0, indexCapacity = 0;
};

class GpuCache {
 public:
  ~GpuCache();
  // The current copy of `mesh`, uploaded now if missing or stale.
  const GpuMesh& Mesh(const ostrel::Mesh& mesh);
  // The GL texture of `texture` (a 1x1 white texture for null), uploaded now if stale.
  unsigned Texture(const ostrel::Texture* texture);
  // Frees copies whose CPU objects died.
  void Collect();
  void Clear();
  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size(); }

 private:
  struct GpuTexture {
    unsigned id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  unsigned white_ = 0;
  std::vector<float> vertexScratch_;
  std::vector<uint8_t> pixelScratch_;
  std::vector<uint64_t> released_;
};

}  // namespace ostrel::render
