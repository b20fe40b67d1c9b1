// Procedural low-poly builders. Solids are convex and centred on the origin, so each face can be
// oriented outwards by checking it against the centre; that keeps the winding right without
// hand-ordering every corner.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/Mesh.h"

namespace ostrel {
namespace {

// Generates the basic shapes as finished meshes. Flat faces of the solids go through Builder,
// whose OutwardFace fixes the corner order, adds vertices used by that face alone and splits it
// into triangles, before Finish moves the lists into a Mesh. Smooth cylinder sides, smooth
// spheres, planes, quads and discs set their own corner order, such that the cross product of a
// triangle's first two edges points along its normals. Segment, ring and cell counts that are too
// small are raised to a minimum rather than refused.
class Builder {
 public:
  explicit Builder(glm::vec4 color) : color_(color) {}
  // Room for what the solid can have at most, so its lists are made once.
  Builder(glm::vec4 color, size_t vertices, size_t indices) : color_(color) {
    pos_.reserve(vertices);
    nrm_.reserve(vertices);
    uv_.reserve(vertices);
    col_.reserve(vertices);
    idx_.reserve(indices);
  }

  // Adds to all four lists at once, so the returned index is valid in each of them.
  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    pos_.push_back(p);
    nrm_.push_back(n);
    uv_.push_back(uv);
    col_.push_back(color_);
    return static_cast<uint32_t>(pos_.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { idx_.insert(idx_.end(), {a, b, c}); }

  // A flat polygon (3 or 4 corners, convex) facing away from the origin.
  void OutwardFace(std::initializer_list<glm::vec3> corners, std::initializer_list<glm::vec2> uvs) {
    // There is room for four corners, and each needs a uv at the same place in its list, because
    // both arrays are reversed together below.
    glm::vec3 p[4];
    glm::vec2 t[4];
    const int n = std::ssize(corners);
    std::copy(corners.begin(), corners.end(), p);
    std::copy(uvs.begin(), uvs.end(), t);
    glm::vec3 centroid(0);
    for (int i = 0; i < n; ++i) centroid += p[i];
    centroid /= static_cast<float>(n);
    glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
    // With the origin inside the solid, the centroid itself points outwards. For (0, 0, 1), (1, 0,
    // 1), (0, 1, 1) the normal is +z and the dot product 1, so the order stays; listed the other
    // way round it is -1 and gets reversed. A product of zero keeps the given order.
    if (glm::dot(normal, centroid) < 0) {
      std::reverse(p, p + n);
      std::reverse(t, t + n);
      normal = -normal;
    }
    const float len = glm::length(normal);
    // Leaving before the first Vertex call means a collapsed face adds no unused vertices.
    if (len <= 0) return;  // degenerate (zero-sized) face
    normal /= len;
    // Neighbouring faces share no vertices, which is what keeps the edges between them hard.
    uint32_t first = Vertex(p[0], normal, t[0]);
    for (int i = 1; i < n; ++i) Vertex(p[i], normal, t[i]);
    // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3), counted from
    // first.
    for (int i = 1; i + 1 < n; ++i) Tri(first, first + i, first + i + 1);
  }

  // Moves the lists out, so a builder is good for one mesh. SetIndices also creates the single
  // submesh that covers it.
  Mesh Finish() {
    Mesh m;
    m.SetPositions(std::move(pos_));
    m.SetNormals(std::move(nrm_));
    m.SetUVs(std::move(uv_));
    m.SetColors(std::move(col_));
    m.SetIndices(std::move(idx_));
    return m;
  }

 private:
  glm::vec4 color_;
  std::vector<glm::vec3> pos_, nrm_;
  std::vector<glm::vec2> uv_;
  std::vector<glm::vec4> col_;
  std::vector<uint32_t> idx_;
};

// One face of an axis-aligned box: seen from outside, `right` and `up` span it.
void BoxFace(Builder& b, glm::vec3 center, glm::vec3 right, glm::vec3 up) {
  b.OutwardFace({center - right - up, center - right + up, center + right + up, center + right - up},
                {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

// In each row of the table cross(up, right) equals the normal, so the corners from BoxFace already
// face outwards and OutwardFace has nothing to reverse.
struct FaceAxes {
  glm::vec3 normal, right, up;
};
// Outward normal with the directions that read as right and up when looking at that face.
constexpr FaceAxes kBoxFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

glm::vec2 Polar(float angle) {
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace

Mesh Mesh::Box(glm::vec3 size, glm::vec4 color) {
  return BevelledBox(size, 0, color);
}

// Pulls the six faces in by the bevel and closes the gaps with strips and corner triangles. The
// parts share no vertices, so a bevelled box has at most 24 + 48 + 24 = 96 vertices and 36 + 72 +
// 24 = 132 indices.
Mesh Mesh::BevelledBox(glm::vec3 size, float bevel, glm::vec4 color) {
  const glm::vec3 h = glm::abs(size) * 0.5f;
  // The bevel cannot exceed the smallest half extent, or inner would turn negative. Size (2, 1, 4)
  // with bevel 0.8 is held to 0.5, which leaves inner at (0.5, 0, 1.5).
  const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  const glm::vec3 inner = h - glm::vec3(b);
  // Six faces; bevelled, twelve edge strips and eight corner triangles more.
  Builder out(color, b > 0 ? 96 : 24, b > 0 ? 132 : 36);
  for (const FaceAxes& f : kBoxFaces) {
    // Each axis has a single non-zero component, so the dot product picks the matching extent:
    // right = (0, 0, -1) gives inner.z. The face sits at the full extent h but spans only inner.
    const float hr = glm::dot(glm::abs(f.right), inner), hu = glm::dot(glm::abs(f.up), inner);
    BoxFace(out, f.normal * glm::dot(glm::abs(f.normal), h), f.right * hr, f.up * hu);
  }
  if (b <= 0) return out.Finish();

  // Edge strips: for each pair of axes and signs, a strip along the third axis.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      // The axis numbers add up to 3, so this is the one left over: i = 0 and j = 2 give k = 1.
      const int k = 3 - i - j;
      for (float si : {-1.0f, 1.0f})
        for (float sj : {-1.0f, 1.0f}) {
          // a lies on the border of the face along axis i and c on that of the face along axis j,
          // so the strip meets both without a gap.
          glm::vec3 a(0), c(0);
          a[i] = si * h[i];
          a[j] = sj * inner[j];
          c[i] = si * inner[i];
          c[j] = sj * h[j];
          glm::vec3 dk(0);
          dk[k] = inner[k];
          out.OutwardFace({a - dk, a + dk, c + dk, c - dk}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        }
    }
  // Corner triangles.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 s((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    // One point on each of the three faces that meet here; together they close the hole between
    // the ends of three strips.
    out.OutwardFace({s * glm::vec3(h.x, inner.y, inner.z), s * glm::vec3(inner.x, h.y, inner.z),
                     s * glm::vec3(inner.x, inner.y, h.z)},
                    {{0, 0}, {0.5f, 1}, {1, 0}});
  }
  return out.Finish();
}

namespace {
// Segment i of `segments` round an upright solid of `radius`, height centred: the directions of
// its two edges, their bottom and top corners and their u coordinates.
struct RoundSegment {
  glm::vec2 c0, c1;
  glm::vec3 b0, b1, t0, t1;
  float u0, u1;
  RoundSegment(int i, int segments, float radius, float hh) {
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    c0 = Polar(step * i);
    // The next segment computes its first edge from the same product, so neighbouring sides meet
    // exactly.
    c1 = Polar(step * (i + 1));
    b0 = {c0.x * radius, -hh, c0.y * radius};
    b1 = {c1.x * radius, -hh, c1.y * radius};
    t0 = {b0.x, hh, b0.z};
    t1 = {b1.x, hh, b1.z};
    u0 = static_cast<float>(i) / segments;
    // The last segment ends at u = 1 rather than going back to 0, so the texture runs round once
    // without being squeezed backwards into one side.
    u1 = static_cast<float>(i + 1) / segments;
  }
};
}  // namespace

Mesh Mesh::Cylinder(float radius, float height, int segments, glm::vec4 color, bool smooth) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  // Per segment a side quad and a triangle on each cap.
  Builder out(color, static_cast<size_t>(segments) * 10, static_cast<size_t>(segments) * 12);
  // Each pass adds 4 + 3 + 3 vertices and 6 + 3 + 3 indices, which is where the reserved 10 and 12
  // per segment come from.
  for (int i = 0; i < segments; ++i) {
    const auto [c0, c1, b0, b1, t0, t1, u0, u1] = RoundSegment(i, segments, radius, hh);
    if (smooth) {
      // Shared radial normals; seen from outside the angle grows to the right.
      const glm::vec3 n0(c0.x, 0, c0.y), n1(c1.x, 0, c1.y);
      // Adjoining segments store separate vertices with equal normals on the common edge, so the
      // side shades smoothly while the caps keep their own flat normals.
      uint32_t v0 = out.Vertex(b0, n0, {u0, 0}), v1 = out.Vertex(t0, n0, {u0, 1});
      uint32_t v2 = out.Vertex(t1, n1, {u1, 1}), v3 = out.Vertex(b1, n1, {u1, 0});
      out.Tri(v0, v1, v2);
      out.Tri(v0, v2, v3);
    } else {
      out.OutwardFace({b0, t0, t1, b1}, {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
    }
    // Maps a direction from the range -1 to 1 onto 0 to 1, so the edge point at (1, 0) reads the
    // texture at (1, 0.5) and the centre at (0.5, 0.5).
    const glm::vec2 uv0 = c0 * 0.5f + 0.5f, uv1 = c1 * 0.5f + 0.5f;
    out.OutwardFace({glm::vec3(0, hh, 0), t0, t1}, {{0.5f, 0.5f}, uv0, uv1});
    out.OutwardFace({glm::vec3(0, -hh, 0), b0, b1}, {{0.5f, 0.5f}, uv0, uv1});
  }
  return out.Finish();
}

// Makes the outer wall and the flat top between the two radii. The uvs of the top are those of a
// full disc with the middle left out.
Mesh Mesh::Ring(float inner, float outer, float height, int segments, glm::vec4 color) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  Builder out(color);
  for (int i = 0; i < segments; ++i) {
    const auto [c0, c1, b0, b1, t0, t1, u0, u1] = RoundSegment(i, segments, outer, hh);
    const glm::vec3 i0(c0.x * inner, hh, c0.y * inner), i1(c1.x * inner, hh, c1.y * inner);
    out.OutwardFace({b0, t0, t1, b1}, {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
    // The inner edge keeps its share of the disc's uvs: with radii 1 and 2, k is 0.5 and the
    // direction (1, 0) maps to u = 0.75, against 1 on the outer edge. The lower limit avoids
    // dividing by an outer radius of zero.
    const float k = inner / std::max(outer, 1e-6f);
    out.OutwardFace({i0, t0, t1, i1},
                    {c0 * (0.5f * k) + 0.5f, c0 * 0.5f + 0.5f, c1 * 0.5f + 0.5f, c1 * (0.5f * k) + 0.5f});
  }
  return out.Finish();
}

Mesh Mesh::Cone(float radius, float height, int segments, glm::vec4 color, bool base) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  const glm::vec3 apex(0, hh, 0), bottom(0, -hh, 0);
  Builder out(color);
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 c0 = Polar(step * i), c1 = Polar(step * (i + 1));
    const glm::vec3 b0(c0.x * radius, -hh, c0.y * radius), b1(c1.x * radius, -hh, c1.y * radius);
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    // Each side has its own apex vertex, so the tip can take the middle of that side's u range:
    // 0.125 for the first of four.
    out.OutwardFace({b0, apex, b1}, {{u0, 0}, {(u0 + u1) * 0.5f, 1}, {u1, 0}});
    if (base) out.OutwardFace({bottom, b0, b1}, {{0.5f, 0.5f}, c0 * 0.5f + 0.5f, c1 * 0.5f + 0.5f});
  }
  return out.Finish();
}

Mesh Mesh::Sphere(float radius, int segments, int rings, glm::vec4 color, bool smooth) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder out(color);
  auto point = [&](int ring, int seg) {
    // Ring 0 is the bottom pole and the last ring the top one; with four rings, ring 2 gives
    // latitude 0, the equator.
    const float lat = glm::pi<float>() * (static_cast<float>(ring) / rings - 0.5f);
    const glm::vec2 c = Polar(glm::two_pi<float>() * static_cast<float>(seg) / segments);
    return glm::vec3(c.x * std::cos(lat), std::sin(lat), c.y * std::cos(lat)) * radius;
  };
  auto uv = [&](int ring, int seg) {
    return glm::vec2(static_cast<float>(seg) / segments, static_cast<float>(ring) / rings);
  };
  if (smooth) {
    Mesh m;
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> idx;
    // Both loops include their end value. The extra column repeats the positions of column 0 but
    // carries u = 1, which the seam needs.
    for (int r = 0; r <= rings; ++r)
      for (int s = 0; s <= segments; ++s) {
        pos.push_back(point(r, s));
        nrm.push_back(glm::normalize(point(r, s)));
        uvs.push_back(uv(r, s));
      }
    const uint32_t stride = segments + 1;
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        // With 4 segments the stride is 5, so r = 1 and s = 2 give a = 7, b = 12, c = 13 and d =
        // 8.
        const uint32_t a = r * stride + s, b = a + stride, c = b + 1, d = a + 1;
        // Seen from outside the angle grows to the right and b is above a; the pole rows lose
        // their degenerate triangle.
        if (r != rings - 1) idx.insert(idx.end(), {a, b, c});
        if (r != 0) idx.insert(idx.end(), {a, c, d});
      }
    m.SetPositions(std::move(pos));
    m.SetNormals(std::move(nrm));
    m.SetUVs(std::move(uvs));
    m.SetColors(std::vector<glm::vec4>(m.vertexCount(), color));
    m.SetIndices(std::move(idx));
    return m;
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      // The pole rows pass three distinct corners because OutwardFace takes its normal from the
      // first three. In the last row b and c coincide, so a quad starting a, b, c would yield no
      // usable normal.
      if (r == 0)
        out.OutwardFace({a, b, c}, {uv(r, s), uv(r + 1, s), uv(r + 1, s + 1)});
      else if (r == rings - 1)
        out.OutwardFace({a, b, d}, {uv(r, s), uv(r + 1, s), uv(r, s + 1)});
      else
        out.OutwardFace({a, b, c, d}, {uv(r, s), uv(r + 1, s), uv(r + 1, s + 1), uv(r, s + 1)});
    }
  return out.Finish();
}

// Lies at y = 0 around the origin, with size.y and cells.y measured along z.
Mesh Mesh::Plane(glm::vec2 size, glm::ivec2 cells, glm::vec4 color) {
  cells = glm::max(cells, glm::ivec2(1));
  Mesh m;
  std::vector<glm::vec3> pos, nrm;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> idx;
  for (int z = 0; z <= cells.y; ++z)
    for (int x = 0; x <= cells.x; ++x) {
      const glm::vec2 t(static_cast<float>(x) / cells.x, static_cast<float>(z) / cells.y);
      pos.push_back({(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y});
      nrm.push_back({0, 1, 0});
      uvs.push_back(t);
    }
  const uint32_t stride = cells.x + 1;
  for (int z = 0; z < cells.y; ++z)
    for (int x = 0; x < cells.x; ++x) {
      // Seen from above with +z up the page: bottom-left, top-left, top-right, bottom-right.
      const uint32_t bl = z * stride + x, tl = bl + stride, tr = tl + 1, br = bl + 1;
      idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
    }
  m.SetPositions(std::move(pos));
  m.SetNormals(std::move(nrm));
  m.SetUVs(std::move(uvs));
  m.SetColors(std::vector<glm::vec4>(m.vertexCount(), color));
  m.SetIndices(std::move(idx));
  return m;
}

Mesh Mesh::Quad(glm::vec2 size, glm::vec4 color) {
  const glm::vec2 h = size * 0.5f;
  Mesh m;
  // The corners run bottom-left, top-left, top-right, bottom-right; the uvs and both index triples
  // below rely on that order.
  m.SetPositions({{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
  m.SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
  m.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m.SetColors(std::vector<glm::vec4>(4, color));
  m.SetIndices({0, 1, 2, 0, 2, 3});
  return m;
}

// Uses no centre vertex, so n corners make n - 2 triangles: a disc of 6 segments has 4.
Mesh Mesh::Disc(float radius, int segments, glm::vec4 color) {
  segments = std::max(segments, 3);
  Mesh m;
  std::vector<glm::vec3> pos;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> idx;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 c = Polar(step * i);
    pos.push_back({c.x * radius, 0, c.y * radius});
    uvs.push_back(c * 0.5f + 0.5f);
  }
  // A fan from the first corner, wound clockwise as seen from above.
  for (int i = 1; i + 1 < segments; ++i)
    idx.insert(idx.end(), {0u, static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i)});
  m.SetPositions(std::move(pos));
  m.SetNormals(std::vector<glm::vec3>(segments, glm::vec3(0, 1, 0)));
  m.SetUVs(std::move(uvs));
  m.SetColors(std::vector<glm::vec4>(segments, color));
  m.SetIndices(std::move(idx));
  return m;
}

}  // namespace ostrel
