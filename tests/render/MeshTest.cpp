/*
 * Checks the shapes made by Mesh's static builders and the rules Mesh keeps while it is edited,
 * copied, appended, transformed and combined. A table holds the expected counts and bounds of each
 * shape, and one loop runs the same checks over all of its rows. Winding goes through a shared
 * helper that measures directions from the origin, so it suits only closed convex solids around
 * the origin; tests of flat or open shapes work out face directions themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/Mesh.h"

namespace ostrel::test {
namespace {

// Every triangle of a closed convex solid centred on the origin faces outwards, and its stored
// normals agree with its winding.
void ExpectOutwardWinding(const Mesh& m) {
  const auto& p = m.positions();
  const auto& n = m.normals();
  const auto& ix = m.indices();
  for (size_t i = 0; i < ix.size(); i += 3) {
    glm::vec3 face = glm::cross(p[ix[i + 1]] - p[ix[i]], p[ix[i + 2]] - p[ix[i]]);
    // A triangle with no area has no direction, and the strict comparisons below would fail on its
    // zero vector.
    if (glm::length(face) < 1e-9f) continue;
    // With the origin inside a convex solid, the vector from the origin to a face's centroid
    // leaves through that face, so a positive dot product means outwards.
    const glm::vec3 centroid = (p[ix[i]] + p[ix[i + 1]] + p[ix[i + 2]]) / 3.0f;
    ASSERT_GT(glm::dot(face, centroid), 0) << "triangle " << i / 3 << " faces inwards";
    for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(face, n[ix[i + k]]), 0) << "normal against winding";
  }
}

struct BuilderCase {
  std::string name;
  Mesh mesh;
  size_t vertices, indices;
  glm::vec3 min, max;
  bool closedConvex;
};

}  // namespace

TEST(MeshBuilders, HaveExpectedCountsBoundsUnitNormalsAndOutwardFaces) {
  const float r = 0.5f;
  // Six segments put the corners at multiples of 60 degrees, so x reaches r = 0.5 while z stops at
  // 0.5 * sin(60°), about 0.433. Flat faces share no vertices, so the sphere has 8 * 14 = 112 of
  // them flat but 9 * 5 = 45 smooth, with 144 indices either way.
  BuilderCase cases[] = {
      {"box", Mesh::Box({2, 4, 6}), 24, 36, {-1, -2, -3}, {1, 2, 3}, true},
      // 6 faces + 12 edge strips (4 corners each) + 8 corner triangles.
      {"bevelled box",
       Mesh::BevelledBox({2, 2, 2}, 0.25f),
       6 * 4 + 12 * 4 + 8 * 3,
       (6 + 12) * 6 + 8 * 3,
       {-1, -1, -1},
       {1, 1, 1},
       true},
      // Per segment: side quad and two cap triangles.
      {"cylinder", Mesh::Cylinder(r, 2, 8), 8 * (4 + 3 + 3), 8 * (6 + 3 + 3), {-r, -1, -r}, {r, 1, r}, true},
      {"smooth cylinder",
       Mesh::Cylinder(r, 2, 8, glm::vec4(1), true),
       8 * (4 + 3 + 3),
       8 * 12,
       {-r, -1, -r},
       {r, 1, r},
       true},
      {"cone",
       Mesh::Cone(r, 1, 6),
       6 * 6,
       6 * 6,
       {-r, -0.5f, -r * std::sin(glm::radians(60.0f))},
       {r, 0.5f, r * std::sin(glm::radians(60.0f))},
       true},
      {"open cone",
       Mesh::Cone(r, 1, 6, glm::vec4(1), false),
       6 * 3,
       6 * 3,
       {-r, -0.5f, -r * std::sin(glm::radians(60.0f))},
       {r, 0.5f, r * std::sin(glm::radians(60.0f))},
       false},
      // Per segment: outer wall quad and top quad, nothing inside or below.
      {"ring", Mesh::Ring(0.25f, r, 2, 8), 8 * 8, 8 * 12, {-r, -1, -r}, {r, 1, r}, false},
      {"sphere",
       Mesh::Sphere(1, 8, 4),
       8 * (3 + 4 + 4 + 3),
       8 * (3 + 6 + 6 + 3),
       {-1, -1, -1},
       {1, 1, 1},
       true},
      {"smooth sphere",
       Mesh::Sphere(1, 8, 4, glm::vec4(1), true),
       9 * 5,
       8 * (3 + 6 + 6 + 3),
       {-1, -1, -1},
       {1, 1, 1},
       true},
      {"plane", Mesh::Plane({4, 2}, {4, 2}), 5 * 3, 4 * 2 * 6, {-2, 0, -1}, {2, 0, 1}, false},
      {"quad", Mesh::Quad({1, 3}), 4, 6, {-0.5f, -1.5f, 0}, {0.5f, 1.5f, 0}, false},
      // A fan of segments - 2 triangles from the first corner.
      {"disc",
       Mesh::Disc(r, 6),
       6,
       4 * 3,
       {-r, 0, -r * std::sin(glm::radians(60.0f))},
       {r, 0, r * std::sin(glm::radians(60.0f))},
       false},
  };
  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = c.mesh;
    const char* why = "";
    EXPECT_TRUE(m.Validate(&why)) << why;
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.indexCount(), c.indices);
    ASSERT_EQ(m.submeshCount(), 1);
    EXPECT_EQ(m.submeshes()[0].indexCount, c.indices);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(m.bounds().min[a], c.min[a], 1e-4f) << "axis " << a;
      EXPECT_NEAR(m.bounds().max[a], c.max[a], 1e-4f) << "axis " << a;
    }
    for (const glm::vec3& n : m.normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Open shapes must stay out: a plane at y = 0 has centroids at right angles to its normal, so
    // the dot product is 0 and the check would fail.
    if (c.closedConvex) ExpectOutwardWinding(m);
  }
}

TEST(MeshBuilders, PlaneAndDiscFaceUpAndQuadFacesTheCamera) {
  Mesh plane = Mesh::Plane({1, 1});
  Mesh quad = Mesh::Quad({1, 1});
  auto faceNormal = [](const Mesh& m) {
    const auto& p = m.positions();
    const auto& ix = m.indices();
    return glm::normalize(glm::cross(p[ix[1]] - p[ix[0]], p[ix[2]] - p[ix[0]]));
  };
  EXPECT_NEAR(faceNormal(plane).y, 1, 1e-5f);
  // Every triangle of a disc faces up, like a cylinder's cap.
  Mesh disc = Mesh::Disc(1, 7);
  for (size_t i = 0; i < disc.indexCount(); i += 3) {
    const auto& p = disc.positions();
    const auto& ix = disc.indices();
    EXPECT_GT(glm::cross(p[ix[i + 1]] - p[ix[i]], p[ix[i + 2]] - p[ix[i]]).y, 0) << "triangle " << i / 3;
  }
  // A ring's top faces up and its wall outward; nothing lies inside its inner radius.
  Mesh ring = Mesh::Ring(0.5f, 1, 0.2f, 7);
  for (size_t i = 0; i < ring.indexCount(); i += 3) {
    const auto& p = ring.positions();
    const auto& ix = ring.indices();
    const glm::vec3 n = glm::cross(p[ix[i + 1]] - p[ix[i]], p[ix[i + 2]] - p[ix[i]]);
    const glm::vec3 centre = (p[ix[i]] + p[ix[i + 1]] + p[ix[i + 2]]) / 3.0f;
    // A wall triangle has a level normal, so its x and z must point the same way as its centre; a
    // face pointing straight down fails both halves.
    EXPECT_TRUE(n.y > 0 || glm::dot(glm::vec2(n.x, n.z), glm::vec2(centre.x, centre.z)) > 0)
        << "triangle " << i / 3;
  }
  for (const glm::vec3& v : ring.positions()) EXPECT_GE(glm::length(glm::vec2(v.x, v.z)), 0.5f - 1e-4f);
  EXPECT_NEAR(faceNormal(quad).z, -1, 1e-5f);
  EXPECT_EQ(quad.normals()[0], glm::vec3(0, 0, -1));
  // UV (0, 0) sits at the bottom-left corner of the quad.
  for (size_t i = 0; i < 4; ++i)
    if (quad.uvs()[i] == glm::vec2(0, 0)) {
      EXPECT_EQ(quad.positions()[i], glm::vec3(-0.5f, -0.5f, 0));
    }
}

TEST(MeshBuilders, BevelIsClampedToHalfTheSmallestSide) {
  Mesh m = Mesh::BevelledBox({1, 0.2f, 1}, 5.0f);
  const char* why = "";
  EXPECT_TRUE(m.Validate(&why)) << why;
  EXPECT_NEAR(m.bounds().size().y, 0.2f, 1e-5f);
  EXPECT_NEAR(m.bounds().size().x, 1.0f, 1e-5f);
}

TEST(Mesh, VersionRisesOnEveryChangeAndCopiesGetTheirOwnIdentity) {
  Mesh m = Mesh::Box({1, 1, 1});
  const uint64_t v = m.version();
  m.Paint({1, 0, 0, 1});
  EXPECT_GT(m.version(), v);
  const uint64_t v2 = m.version();
  // The write lands after EditPositions returns, so bounds computed inside that call would still
  // give 0.5.
  m.EditPositions()[0].x = 5;
  EXPECT_GT(m.version(), v2);
  EXPECT_FLOAT_EQ(m.bounds().max.x, 5);  // bounds follow in-place edits

  Mesh copy = m;
  EXPECT_NE(copy.id(), m.id());
  // Read before the move: the id travels with the data, and the moved-from mesh must take a new
  // one so that the two can be told apart.
  const uint64_t id = m.id();
  Mesh moved = std::move(m);
  EXPECT_EQ(moved.id(), id);
  EXPECT_NE(m.id(), id);
}

TEST(Mesh, AppendKeepsAttributesAlignedAndSubmeshesApart) {
  Mesh a = Mesh::Box({1, 1, 1}, {1, 0, 0, 1});
  Mesh bare;
  bare.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  bare.SetIndices({0, 2, 1});
  // The triangle has no normals or colours, so Append must fill them in; the last argument gives
  // it its own submesh.
  a.Append(bare, glm::translate(glm::mat4(1), glm::vec3(0, 10, 0)), true);
  const char* why = "";
  ASSERT_TRUE(a.Validate(&why)) << why;
  EXPECT_EQ(a.submeshCount(), 2);
  // The box fills indices 0 to 35 (6 faces * 6), so the triangle starts at 36.
  EXPECT_EQ(a.submeshes()[1].indexStart, 36u);
  EXPECT_EQ(a.submeshes()[1].indexCount, 3u);
  EXPECT_EQ(a.colors().back(), glm::vec4(1));  // missing colours default to white
  EXPECT_FLOAT_EQ(a.bounds().max.y, 11);
}

TEST(Mesh, MirroringTransformKeepsFacesOutward) {
  Mesh m = Mesh::Box({1, 2, 3});
  // Scaling x by -1 mirrors the box, which reverses the turn of every triangle; unless the index
  // order is swapped as well, the faces would point inwards.
  m.Transform(glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)));
  ExpectOutwardWinding(m);
}

TEST(Mesh, CombineMergesPartsAndFlatShadingSplitsVertices) {
  Mesh box = Mesh::Box({1, 1, 1});
  Mesh roof = Mesh::Cone(0.7f, 0.5f, 4);
  // The cone is centred, so its height of 0.5 runs from -0.25 to 0.25; raised by 0.75 it stands on
  // the box's top at 0.5 and ends at 1.0.
  Mesh::Part parts[] = {{&box, glm::mat4(1)}, {&roof, glm::translate(glm::mat4(1), glm::vec3(0, 0.75f, 0))}};
  Mesh merged = Mesh::Combine(parts);
  EXPECT_EQ(merged.submeshCount(), 1);
  EXPECT_EQ(merged.indexCount(), box.indexCount() + roof.indexCount());
  EXPECT_NEAR(merged.bounds().max.y, 1.0f, 1e-5f);
  Mesh separate = Mesh::Combine(parts, false);
  EXPECT_EQ(separate.submeshCount(), 2);

  Mesh smooth = Mesh::Sphere(1, 6, 3, glm::vec4(1), true);
  // A shared vertex can hold only one normal, so flat faces need a separate vertex for each index.
  smooth.MakeFlatShaded();
  EXPECT_EQ(smooth.vertexCount(), smooth.indexCount());
  ExpectOutwardWinding(smooth);
  smooth.RecalculateNormals();
  for (const glm::vec3& n : smooth.normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

// Parts without normals, UVs or colours beside parts with them: the merged attributes still line
// up with the vertices, and a missing part is skipped.
TEST(Mesh, CombineOfMixedPartsKeepsAttributesAligned) {
  // This part comes first so that the box's attributes arrive after three vertices that have none;
  // unless those are filled in, the box's red would land at index 0 instead of 3.
  Mesh bare;
  bare.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  bare.SetIndices({0, 2, 1});
  Mesh box = Mesh::Box({1, 1, 1}, {1, 0, 0, 1});
  const Mesh::Part parts[] = {{&bare}, {nullptr}, {&box, glm::translate(glm::mat4(1), glm::vec3(5, 0, 0))}};
  for (bool merge : {true, false}) {
    Mesh m = Mesh::Combine(parts, merge);
    const char* why = "";
    ASSERT_TRUE(m.Validate(&why)) << why;
    ASSERT_EQ(m.vertexCount(), 3 + box.vertexCount());
    EXPECT_EQ(m.colors().size(), m.vertexCount());
    EXPECT_EQ(m.colors()[0], glm::vec4(1));
    EXPECT_EQ(m.colors()[3], glm::vec4(1, 0, 0, 1));
    // A filler pointing up, not the triangle's own direction, which is -z for the order 0, 2, 1.
    EXPECT_EQ(m.normals()[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.normals()[3], box.normals()[0]);
    EXPECT_EQ(m.positions()[3], box.positions()[0] + glm::vec3(5, 0, 0));
    EXPECT_EQ(m.submeshCount(), merge ? 1 : 2);
  }
}

TEST(Mesh, ValidateReportsBrokenData) {
  Mesh m;
  m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  m.SetIndices({0, 1, 3});
  const char* why = "";
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_STREQ(why, "index out of range");
  // Repairs the indices first, so that having one normal for three vertices is the only thing left
  // to report.
  m.SetIndices({0, 1, 2});
  m.SetNormals({{0, 0, 1}});
  EXPECT_FALSE(m.Validate(&why));
}

}  // namespace ostrel::test
