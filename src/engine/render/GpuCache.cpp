/*
 * Uploads meshes and textures to OpenGL on demand and keeps the results in two maps keyed by
 * resource id. A lookup compares the stored version with the object's own and uploads again only
 * when they differ; otherwise it makes no GL call, so callers must bind what they get. Collect
 * drains the queue of released ids and deletes their copies, while Clear deletes everything. All
 * of it needs the GL context current.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>

#include "engine/render/Gl.h"
#include "engine/render/GpuResourceIds.h"
#include "engine/render/Premultiply.h"

namespace ostrel::render {
namespace {
// 12 floats make a stride of 48 bytes, with the attributes at byte offsets 0, 12, 24 and 32.
constexpr int kFloatsPerVertex = 3 + 3 + 2 + 4;  // position, normal, uv, colour

// Whether every RGBA texel is the same.
bool OneColour(const std::vector<uint8_t>& rgba) {
  // Compares each texel with the first, so an empty or one-texel image counts as one colour.
  for (size_t i = 4; i + 3 < rgba.size(); i += 4)
    if (!std::equal(rgba.begin() + i, rgba.begin() + i + 4, rgba.begin())) return false;
  return true;
}
}  // namespace

GpuCache::~GpuCache() {
  Clear();
}

// The returned reference stays valid while other meshes are added, since the map's nodes do not
// move, but ends when Collect or Clear erases the entry.
const GpuMesh& GpuCache::Mesh(const ostrel::Mesh& mesh) {
  GpuMesh& gpu = meshes_[mesh.id()];
  if (gpu.vao && gpu.version == mesh.version()) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
      offset += sizes[i] * sizeof(float);
    }
  } else {
    glBindVertexArray(gpu.vao);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only the
    // vertex buffer has to be bound again before the uploads below.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  }
  // Interleave, with defaults for missing attributes.
  const size_t n = mesh.vertexCount();
  vertexScratch_.resize(n * kFloatsPerVertex);
  const auto& pos = mesh.positions();
  const auto& nrm = mesh.normals();
  const auto& uv = mesh.uvs();
  const auto& col = mesh.colors();
  for (size_t i = 0; i < n; ++i) {
    float* v = &vertexScratch_[i * kFloatsPerVertex];
    const glm::vec3 p = pos[i];
    const glm::vec3 nn = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
    const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
    const glm::vec4 c = i < col.size() ? col[i] : glm::vec4(1);
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a};
    std::copy(values, values + kFloatsPerVertex, v);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
               vertexScratch_.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  gpu.version = mesh.version();
  gpu.vertexCapacity = n;
  gpu.indexCapacity = mesh.indexCount();
  return gpu;
}

unsigned GpuCache::Texture(const ostrel::Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) {
    if (!white_) {
      const uint8_t white[4] = {255, 255, 255, 255};
      glGenTextures(1, &white_);
      glBindTexture(GL_TEXTURE_2D, white_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
      // The default minifying filter wants mipmaps, and without them this texture would be
      // incomplete and not sample as white.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
  }
  GpuTexture& gpu = textures_[texture->id()];
  if (gpu.id && gpu.version == texture->version()) return gpu.id;
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  // Premultiply on upload so filtering never drags dark fringes in from transparent texels.
  const auto& src = texture->pixels();
  pixelScratch_.resize(src.size());
  PremultiplyRgba(src.data(), pixelScratch_.data(), src.size());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new entry has size 0x0, which no texture reaching this point has, so its first upload
  // allocates storage. Later uploads of the same size only replace the texels.
  if (gpu.width == texture->width() && gpu.height == texture->height())
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gpu.width, gpu.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixelScratch_.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixelScratch_.data());
  // Filtering one colour gives that colour: sampling the nearest texel draws the same pixels, and
  // a software rasterizer fills a full-screen plain quad at a fraction of the cost.
  const bool linear = texture->filter == TextureFilter::Linear && !OneColour(pixelScratch_);
  // Wrap, filter and mipmap settings are read only during an upload, so a change to them reaches
  // GL with the next new version.
  const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  if (texture->mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  }
  gpu.version = texture->version();
  gpu.width = texture->width();
  gpu.height = texture->height();
  return gpu.id;
}

void GpuCache::Collect() {
  TakeReleasedResourceIds(released_);
  for (uint64_t id : released_) {
    // Meshes and textures draw their ids from one counter, so an id is in at most one map. One
    // that was never uploaded is in neither and is skipped.
    if (auto it = meshes_.find(id); it != meshes_.end()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      meshes_.erase(it);
    } else if (auto t = textures_.find(id); t != textures_.end()) {
      glDeleteTextures(1, &t->second.id);
      textures_.erase(t);
    }
  }
}

void GpuCache::Clear() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  // Zero makes the next Texture call create the white texture anew, and keeps the destructor from
  // deleting it twice.
  white_ = 0;
  meshes_.clear();
  textures_.clear();
}

}  // namespace ostrel::render
