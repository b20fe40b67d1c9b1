// Mesh data, identity and editing operations. The builders live in MeshBuilders.cpp.
#include "platform/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuResourceIds.h"

namespace ostrel {

// Keeps vertex arrays, triangle indices and submesh ranges in step while a mesh is replaced,
// extended, transformed or rebuilt. Edits go through Changed, which raises the version and marks
// the cached box stale, and bounds() recomputes that box when next asked. Appending puts the new
// vertices behind the old ones, shifts the incoming indices to match and flips the triangles when
// the transform mirrors. Combine only sizes its result and leaves the joining to Append.
Bounds Bounds::Transformed(const glm::mat4& m) const {
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5, binary 101, takes max.x, min.y and max.z.
    glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
    if (first) {
      out.min = out.max = p;
      first = false;
    } else {
      out.Encapsulate(p);
    }
  }
  return out;
}

Mesh::Mesh() : id_(render::NewResourceId()) {}

Mesh::~Mesh() {
  // The move constructor hands its source's id on and gives the source a new one, so the two
  // destructors do not release the same id.
  render::ReleaseResourceId(id_);
}

// A copy is a separate resource with its own id, and its version is not taken over. The cached box
// comes along with its dirty flag, so a box already computed is not computed again.
Mesh::Mesh(const Mesh& o)
    : id_(render::NewResourceId()),
      positions_(o.positions_),
      normals_(o.normals_),
      uvs_(o.uvs_),
      colors_(o.colors_),
      indices_(o.indices_),
      submeshes_(o.submeshes_),
      bounds_(o.bounds_),
      boundsDirty_(o.boundsDirty_) {}

// A moved-to mesh takes over the identity, so a GPU copy made for it stays valid; the moved-from
// mesh starts over with a fresh one.
Mesh::Mesh(Mesh&& o) noexcept
    : id_(o.id_),
      version_(o.version_),
      positions_(std::move(o.positions_)),
      normals_(std::move(o.normals_)),
      uvs_(std::move(o.uvs_)),
      colors_(std::move(o.colors_)),
      indices_(std::move(o.indices_)),
      submeshes_(std::move(o.submeshes_)),
      bounds_(o.bounds_),
      boundsDirty_(o.boundsDirty_) {
  o.id_ = render::NewResourceId();
  // The vectors are empty after the move, but the box was only copied. Clear marks it stale, or
  // the source would still report the extent of vertices it no longer has.
  o.Clear();
}

// The target keeps its id and raises its version instead, so a holder of the id can tell that the
// contents are new. The box is not copied but recomputed on demand.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  positions_ = o.positions_;
  normals_ = o.normals_;
  uvs_ = o.uvs_;
  colors_ = o.colors_;
  indices_ = o.indices_;
  submeshes_ = o.submeshes_;
  Changed();
  return *this;
}

// Unlike move construction, this leaves both ids where they are. Both meshes change contents, so
// both versions go up: the target's through Changed, the source's through Clear.
Mesh& Mesh::operator=(Mesh&& o) noexcept {
  if (this == &o) return *this;
  positions_ = std::move(o.positions_);
  normals_ = std::move(o.normals_);
  uvs_ = std::move(o.uvs_);
  colors_ = std::move(o.colors_);
  indices_ = std::move(o.indices_);
  submeshes_ = std::move(o.submeshes_);
  Changed();
  o.Clear();
  return *this;
}

const Bounds& Mesh::bounds() const {
  if (boundsDirty_) {
    bounds_ = Bounds{};
    if (!positions_.empty()) {
      // Starting from the first vertex keeps the default box out of the result: a lone vertex at
      // (5, 5, 5) gives a box of zero size there. A mesh without vertices reports the default
      // Bounds.
      bounds_.min = bounds_.max = positions_[0];
      for (const glm::vec3& p : positions_) bounds_.Encapsulate(p);
    }
    boundsDirty_ = false;
  }
  return bounds_;
}

// Nothing is recomputed here, so a run of edits costs a single pass over the vertices at the next
// bounds() call.
void Mesh::Changed() {
  ++version_;
  boundsDirty_ = true;
}

// Needed after writing through a reference that an Edit method returned earlier, since those
// methods count the change only at the moment they hand the reference out.
void Mesh::MarkChanged() {
  Changed();
}

// Replaces this array alone. When the vertex count changes, the other filled arrays must be set to
// the same length too; Validate reports a mismatch.
void Mesh::SetPositions(std::vector<glm::vec3> v) {
  positions_ = std::move(v);
  Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> v) {
  normals_ = std::move(v);
  Changed();
}
void Mesh::SetUVs(std::vector<glm::vec2> v) {
  uvs_ = std::move(v);
  Changed();
}
void Mesh::SetColors(std::vector<glm::vec4> v) {
  colors_ = std::move(v);
  Changed();
}
void Mesh::SetIndices(std::vector<uint32_t> v) {
  indices_ = std::move(v);
  // Old ranges would point into a list that is gone, so they give way to one range over
  // everything: 36 indices give {0, 36}. Custom ranges must therefore be set after the indices.
  submeshes_.clear();
  if (!indices_.empty()) submeshes_.push_back({0, static_cast<uint32_t>(indices_.size())});
  Changed();
}
void Mesh::SetSubMeshes(std::vector<SubMesh> v) {
  submeshes_ = std::move(v);
  Changed();
}
void Mesh::SetSubMesh(int index, SubMesh range) {
  // An index equal to the count appends, and anything beyond is ignored without raising the
  // version. With two ranges, 0 and 1 replace, 2 appends and 3 does nothing.
  if (index < 0 || index > std::ssize(submeshes_)) return;
  if (index == std::ssize(submeshes_))
    submeshes_.push_back(range);
  else
    submeshes_[index] = range;
  Changed();
}

// Clearing the vectors keeps their capacity, so refilling the mesh to a similar size needs no new
// memory.
void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  submeshes_.clear();
  Changed();
}

// The change is counted before the caller has written anything. A bounds() call made between two
// writes caches a half-finished box, which MarkChanged then has to invalidate.
std::vector<glm::vec3>& Mesh::EditPositions() {
  Changed();
  return positions_;
}
std::vector<glm::vec3>& Mesh::EditNormals() {
  Changed();
  return normals_;
}
std::vector<glm::vec2>& Mesh::EditUVs() {
  Changed();
  return uvs_;
}
std::vector<glm::vec4>& Mesh::EditColors() {
  Changed();
  return colors_;
}

// Normals, uvs and colours may each be absent, but a filled array needs one entry per vertex. The
// reason pointer may be null and is left untouched on success.
bool Mesh::Validate(const char** reason) const {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  const size_t n = positions_.size();
  if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
  if (!uvs_.empty() && uvs_.size() != n) return fail("uv count differs from vertex count");
  if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
  if (indices_.size() % 3 != 0) return fail("index count is not a multiple of 3");
  // MakeFlatShaded and RecalculateNormals look vertices up by index without a check of their own,
  // so they depend on this holding.
  for (uint32_t i : indices_)
    if (i >= n) return fail("index out of range");
  // The sum is widened first: in 32 bits a start of 4294967295 plus a count of 2 would wrap to 1
  // and pass.
  for (const SubMesh& s : submeshes_)
    if (static_cast<size_t>(s.indexStart) + s.indexCount > indices_.size())
      return fail("submesh outside the index list");
  return true;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, bool asNewSubMeshes) {
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  const size_t n = other.positions_.size();
  // A negative determinant means the transform mirrors, as a scale of (-1, 1, 1) does. That turns
  // triangles inside out, so two corners of each are swapped below.
  const bool mirror = glm::determinant(glm::mat3(transform)) < 0;
  // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns the
  // normal (1, 1, 0) into (0.5, 1, 0), which still meets the stretched edge (2, -1, 0) at a right
  // angle.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));

  // Keep attribute arrays aligned: fill defaults for whichever side lacks an attribute.
  auto align = [&](auto& mine, const auto& theirs, auto fill) {
    // An attribute that neither side has stays absent instead of being filled with defaults.
    if (mine.empty() && theirs.empty()) return;
    // Gives the existing vertices their defaults first: 4 vertices without colours joined by 3
    // with them end up as 4 white entries followed by the 3 copied ones.
    mine.resize(base, fill);
    if (theirs.empty())
      mine.resize(base + n, fill);
    else
      mine.insert(mine.end(), theirs.begin(), theirs.end());
  };
  // Grown by doubling, so a mesh appended to face by face is not copied at every face.
  auto grow = [](auto& v, size_t size) {
    if (size > v.capacity()) v.reserve(std::max(size, v.capacity() * 2));
  };
  grow(positions_, base + n);
  if (!normals_.empty() || !other.normals_.empty()) grow(normals_, base + n);
  if (!uvs_.empty() || !other.uvs_.empty()) grow(uvs_, base + n);
  if (!colors_.empty() || !other.colors_.empty()) grow(colors_, base + n);
  for (const glm::vec3& p : other.positions_) positions_.push_back(glm::vec3(transform * glm::vec4(p, 1)));
  align(normals_, other.normals_, glm::vec3(0, 1, 0));
  // Only normals copied from the other mesh are turned; filled-in defaults stay at (0, 1, 0).
  if (!other.normals_.empty())
    for (size_t i = base; i < base + n; ++i) {
      glm::vec3 v = normalMatrix * normals_[i];
      float len = glm::length(v);
      normals_[i] = len > 0 ? v / len : glm::vec3(0, 1, 0);
    }
  align(uvs_, other.uvs_, glm::vec2(0));
  align(colors_, other.colors_, glm::vec4(1));

  const uint32_t indexBase = static_cast<uint32_t>(indices_.size());
  grow(indices_, indices_.size() + other.indices_.size());
  // The bound drops an incomplete triangle at the end: of 8 indices, the passes at 0 and 3 are
  // made and 6 is not. Written as i + 2, it also holds for an empty list, where size - 2 would
  // wrap.
  for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
    uint32_t a = other.indices_[i] + base, b = other.indices_[i + 1] + base, c = other.indices_[i + 2] + base;
    if (mirror) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  // Without a range of its own the mesh has no last range to extend, so it takes over the other
  // mesh's ranges even when the caller asked for merging.
  if (asNewSubMeshes || submeshes_.empty()) {
    for (const SubMesh& s : other.submeshes_) submeshes_.push_back({s.indexStart + indexBase, s.indexCount});
    // A source with indices but no ranges still gets one, so its triangles belong to a submesh.
    if (other.submeshes_.empty() && indices_.size() > indexBase)
      submeshes_.push_back({indexBase, static_cast<uint32_t>(indices_.size() - indexBase)});
  } else {
    // Stretches the last range to the new end of the list: {36, 36} in a list that grows from 72
    // to 108 indices becomes {36, 72}.
    submeshes_.back().indexCount = static_cast<uint32_t>(indices_.size()) - submeshes_.back().indexStart;
  }
  Changed();
}

// Copies just the vertices that the chosen range uses, in order of first use, and adds its
// triangles to this mesh's last range. An unknown submesh leaves the mesh unchanged.
void Mesh::AppendSubMesh(const Mesh& other, int submesh, const glm::mat4& transform) {
  if (submesh < 0 || submesh >= other.submeshCount()) return;
  const SubMesh range = other.submeshes_[submesh];
  const bool mirror = glm::determinant(glm::mat3(transform)) < 0;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const size_t base = positions_.size();
  // Attribute arrays stay aligned with the positions, as in Append.
  const bool normals = !normals_.empty() || !other.normals_.empty();
  const bool uvs = !uvs_.empty() || !other.uvs_.empty();
  const bool colors = !colors_.empty() || !other.colors_.empty();
  // Once the older vertices have their defaults, each push_back in the lambda below lands at the
  // same index as the new position.
  if (normals) normals_.resize(base, glm::vec3(0, 1, 0));
  if (uvs) uvs_.resize(base, glm::vec2(0));
  if (colors) colors_.resize(base, glm::vec4(1));

  // Maps source vertices to their new indices, with UINT32_MAX for those not copied yet. A quad
  // listed as 0, 1, 2, 0, 2, 3 thus adds four vertices, not six.
  std::vector<uint32_t> remap(other.positions_.size(), UINT32_MAX);
  auto vertex = [&](uint32_t i) {
    if (remap[i] != UINT32_MAX) return remap[i];
    remap[i] = static_cast<uint32_t>(positions_.size());
    positions_.push_back(glm::vec3(transform * glm::vec4(other.positions_[i], 1)));
    if (normals) {
      glm::vec3 v = other.normals_.empty() ? glm::vec3(0, 1, 0) : normalMatrix * other.normals_[i];
      const float len = glm::length(v);
      normals_.push_back(len > 0 ? v / len : glm::vec3(0, 1, 0));
    }
    if (uvs) uvs_.push_back(other.uvs_.empty() ? glm::vec2(0) : other.uvs_[i]);
    if (colors) colors_.push_back(other.colors_.empty() ? glm::vec4(1) : other.colors_[i]);
    return remap[i];
  };
  const size_t end =
      std::min<size_t>(static_cast<size_t>(range.indexStart) + range.indexCount, other.indices_.size());
  const size_t indexBase = indices_.size();
  const size_t n = other.positions_.size();
  for (size_t i = range.indexStart; i + 2 < end; i += 3) {
    // The whole triangle is tested before any corner is copied, so a rejected one neither reads
    // past the remap table nor leaves stray vertices behind.
    if (other.indices_[i] >= n || other.indices_[i + 1] >= n || other.indices_[i + 2] >= n) continue;
    uint32_t a = vertex(other.indices_[i]), b = vertex(other.indices_[i + 1]),
             c = vertex(other.indices_[i + 2]);
    if (mirror) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  if (submeshes_.empty())
    submeshes_.push_back(
        {static_cast<uint32_t>(indexBase), static_cast<uint32_t>(indices_.size() - indexBase)});
  else
    submeshes_.back().indexCount = static_cast<uint32_t>(indices_.size()) - submeshes_.back().indexStart;
  Changed();
}

void Mesh::Transform(const glm::mat4& transform) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (glm::vec3& p : positions_) p = glm::vec3(transform * glm::vec4(p, 1));
  for (glm::vec3& nrm : normals_) {
    glm::vec3 v = normalMatrix * nrm;
    float len = glm::length(v);
    nrm = len > 0 ? v / len : glm::vec3(0, 1, 0);
  }
  // Swapping inside a triangle leaves its place in the list alone, so the submesh ranges still
  // fit.
  if (glm::determinant(glm::mat3(transform)) < 0)
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) std::swap(indices_[i + 1], indices_[i + 2]);
  Changed();
}

// Replaces whatever colours there were, and creates the array if the mesh had none.
void Mesh::Paint(glm::vec4 color) {
  colors_.assign(positions_.size(), color);
  Changed();
}

// Gives every triangle three vertices of its own so that it can carry its face normal. A cube with
// 8 shared vertices and 36 indices ends up with 36 vertices, and vertices no triangle uses
// disappear.
void Mesh::MakeFlatShaded() {
  std::vector<glm::vec3> pos, nrm;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec4> col;
  std::vector<uint32_t> idx;
  pos.reserve(indices_.size());
  nrm.reserve(indices_.size());
  idx.reserve(indices_.size());
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t t[3] = {indices_[i], indices_[i + 1], indices_[i + 2]};
    glm::vec3 n = glm::cross(positions_[t[1]] - positions_[t[0]], positions_[t[2]] - positions_[t[0]]);
    float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    for (uint32_t v : t) {
      idx.push_back(static_cast<uint32_t>(pos.size()));
      pos.push_back(positions_[v]);
      nrm.push_back(n);
      if (!uvs_.empty()) uv.push_back(uvs_[v]);
      if (!colors_.empty()) col.push_back(colors_[v]);
    }
  }
  // The loop reads the old arrays through the old indices, so they can only be replaced once it
  // has finished.
  positions_ = std::move(pos);
  normals_ = std::move(nrm);
  uvs_ = std::move(uv);
  colors_ = std::move(col);
  indices_ = std::move(idx);  // submesh ranges are unchanged: triangle order is kept
  Changed();
}

// Sums the face normals at each vertex and normalises at the end, which smooths across triangles
// that share an index. Vertices duplicated along a seam are not joined and keep a hard edge.
void Mesh::RecalculateNormals() {
  normals_.assign(positions_.size(), glm::vec3(0));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // Area-weighted: the unnormalised cross product.
    glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  // The sum is zero for a vertex that no triangle uses or whose faces cancel out; it then points
  // up instead of dividing by zero.
  for (glm::vec3& n : normals_) {
    float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
  Changed();
}

// Runs over the parts twice, first to count and then to append. Parts without a mesh are skipped
// in both passes.
Mesh Mesh::Combine(std::span<const Part> parts, bool mergeSubMeshes) {
  Mesh out;
  // Sized once for all parts: the result is kept, so it should hold no spare room.
  size_t vertices = 0, indices = 0;
  bool normals = false, uvs = false, colors = false;
  for (const Part& part : parts) {
    if (!part.mesh) continue;
    vertices += part.mesh->vertexCount();
    indices += part.mesh->indexCount();
    normals |= !part.mesh->normals_.empty();
    uvs |= !part.mesh->uvs_.empty();
    colors |= !part.mesh->colors_.empty();
  }
  // With this room in place, the doubling in Append finds enough capacity and does not set in.
  out.positions_.reserve(vertices);
  if (normals) out.normals_.reserve(vertices);
  if (uvs) out.uvs_.reserve(vertices);
  if (colors) out.colors_.reserve(vertices);
  out.indices_.reserve(indices);
  out.submeshes_.reserve(mergeSubMeshes ? 1 : parts.size());
  for (const Part& part : parts)
    if (part.mesh) out.Append(*part.mesh, part.transform, !mergeSubMeshes);
  return out;
}

}  // namespace ostrel
