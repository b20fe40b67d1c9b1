#pragma once
// CPU mesh data and procedural builders for low-poly models. A mesh is a value type used on the
// main thread; the renderer keeps a GPU copy keyed by the mesh's identity and re-uploads it when
// the version changes. Copies get a fresh identity.
//
// Conventions: left-handed, +y up, +z forward. A triangle (a, b, c) faces the side its normal
// cross(b - a, c - a) points to (clockwise as seen from that side). UV (0, 0) is the bottom-left
// of a texture.
//
// Sections: [Bounds] [Mesh] [Builders] [Editing]
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace ostrel {

// [Bounds] ------------------------------------------------------------------------------------
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(glm::vec3 p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
  }
  void Encapsulate(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The axis-aligned box around this box after transforming it.
  Bounds Transformed(const glm::mat4& m) const;
};

// A range of the index list drawn with one material.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

// [Mesh] --------------------------------------------------------------------------------------
class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(const Mesh& other);
  Mesh& operator=(Mesh&& other) noexcept;

  // Identity for GPU caches: unique per live mesh, never reused.
  uint64_t id() const { return id_; }
  // Bumped by every change; a GPU copy of an older version is stale.
  uint64_t version() const { return version_; }

  size_t vertexCount() const { return positions_.size(); }
  size_t indexCount() const { return indices_.size(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  // Normals, UVs and colours either match the vertex count or are empty (then the renderer uses
  // up, (0, 0) and white).
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // At least one submesh whenever there are indices; without explicit ones, one over all indices.
  const std::vector<SubMesh>& submeshes() const { return submeshes_; }
  int submeshCount() const { return std::ssize(submeshes_); }
  const Bounds& bounds() const;

  void SetPositions(std::vector<glm::vec3> positions);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUVs(std::vector<glm::vec2> uvs);
  void SetColors(std::vector<glm::vec4> colors);
  // Replaces all indices with one submesh over them.
  void SetIndices(std::vector<uint32_t> indices);
  // Replaces the submesh ranges (each must lie within the index list).
  void SetSubMeshes(std::vector<SubMesh> submeshes);
  // Changes one range in place (index == submeshCount() appends), e.g. to draw fewer quads of a
  // buffer kept at full size.
  void SetSubMesh(int index, SubMesh range);
  void Clear();

  // In-place edits of the vertex data; each call counts as a change. Keep the lengths consistent.
  std::vector<glm::vec3>& EditPositions();
  std::vector<glm::vec3>& EditNormals();
  std::vector<glm::vec2>& EditUVs();
  std::vector<glm::vec4>& EditColors();
  void MarkChanged();

  // False (with the reason) when attribute lengths disagree or an index is out of range.
  bool Validate(const char** reason = nullptr) const;

  // [Builders] --------------------------------------------------------------------------------
  // All centred on the origin unless stated, with flat (low-poly) normals, one submesh, UVs per
  // face and the given vertex colour.
  static Mesh Box(glm::vec3 size, glm::vec4 color = glm::vec4(1));
  // A box whose edges and corners are cut at `bevel` (clamped to half the smallest side).
  static Mesh BevelledBox(glm::vec3 size, float bevel, glm::vec4 color = glm::vec4(1));
  // Upright along y, height centred. `smooth` gives round sides instead of facets.
  static Mesh Cylinder(float radius, float height, int segments, glm::vec4 color = glm::vec4(1),
                       bool smooth = false);
  // The top and outer wall of a cylinder's ring between two radii, height centred: a band round
  // something that covers its inside (a beach round an island).
  static Mesh Ring(float inner, float outer, float height, int segments, glm::vec4 color = glm::vec4(1));
  // Base at -height/2, apex at +height/2; without `base` the bottom stays open (for a roof that
  // sits on something).
  static Mesh Cone(float radius, float height, int segments, glm::vec4 color = glm::vec4(1),
                   bool base = true);
  // A faceted sphere: `rings` latitude bands, `segments` around.
  static Mesh Sphere(float radius, int segments, int rings, glm::vec4 color = glm::vec4(1),
                     bool smooth = false);
  // Lies in the xz plane facing +y, divided into cells (at least one each way).
  static Mesh Plane(glm::vec2 size, glm::ivec2 cells = {1, 1}, glm::vec4 color = glm::vec4(1));
  // Lies in the xy plane facing -z (towards a camera that looks along +z).
  static Mesh Quad(glm::vec2 size, glm::vec4 color = glm::vec4(1));
  // A flat regular polygon in the xz plane facing +y, corners placed as a cylinder's cap (the
  // first on +x); `segments` - 2 triangles.
  static Mesh Disc(float radius, int segments, glm::vec4 color = glm::vec4(1));

  // [Editing] ---------------------------------------------------------------------------------
  // Appends another mesh moved by `transform`; its submeshes follow this mesh's ones when
  // `asNewSubMeshes`, else its triangles join this mesh's last submesh.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1), bool asNewSubMeshes = false);
  // Appends the triangles of one submesh of another mesh, moved by `transform`, with only the
  // vertices they use; they join this mesh's last submesh.
  void AppendSubMesh(const Mesh& other, int submesh, const glm::mat4& transform);
  // Moves every vertex (normals by the inverse transpose, renormalised).
  void Transform(const glm::mat4& transform);
  // Every vertex gets this colour (missing colours are created).
  void Paint(glm::vec4 color);
  // Splits shared vertices so every triangle has its own face normal.
  void MakeFlatShaded();
  // Smooth normals averaged over the triangles that share each vertex.
  void RecalculateNormals();
  // Merges meshes, each with a transform, into one mesh with one submesh per part.
  struct Part {
    const Mesh* mesh;
    glm::mat4 transform{1};
  };
  static Mesh Combine(std::span<const Part> parts, bool mergeSubMeshes = true);

 private:
  void Changed();

  uint64_t id_;
  uint64_t version_ = 1;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> submeshes_;
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = true;
};

}  // namespace ostrel
