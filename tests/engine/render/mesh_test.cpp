/*
 * Exercises mesh data without drawing it: merging parts, tracking edits, the built-in shapes and
 * the JSON reader. Many checks rest on winding: the cross product of a triangle's edges has to
 * point the same way as its vertex normals. A small coloured triangle serves as the part for the
 * merge cases, where each mesh is paired with the matrix that places it.
 */
#include <gtest/gtest.h>

#include "engine/content/json.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/math.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/primitives.hpp"

namespace ink {
namespace {

// A new right triangle in the plane z = 0 on each call. Its winding gives (1, 0, 0) x (0, 1, 0) =
// +z as the normal. The normals come from positions and indices, so both are set first.
std::shared_ptr<Mesh> Triangle() {
  auto mesh = std::make_shared<Mesh>("Triangle");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  mesh->RecalculateNormals();
  mesh->SetColors(std::vector<Color>(3, Color::Red()));
  return mesh;
}

TEST(CombineMeshes, TransformsEachPartAndOffsetsItsIndices) {
  auto a = Triangle();
  auto b = Triangle();
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {10, 0, 0});
  const glm::mat4 turned = TRS({0, 0, 5}, EulerToQuat({0, 90, 0}), glm::vec3(2.0f));
  auto combined = CombineMeshes({{a, moved}, {b, turned}});

  ASSERT_EQ(combined->VertexCount(), 6u);
  // The second part's indices 0, 1, 2 are raised by the 3 vertices before it.
  ASSERT_EQ(combined->Triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(Approximately(combined->Vertices()[1], {11, 0, 0}));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 expected = glm::vec3(turned * glm::vec4(b->Vertices()[i], 1));
    EXPECT_TRUE(Approximately(combined->Vertices()[3 + i], expected)) << i;
  }
  // Normals turn with the part (and stay unit length under its scale); colours carry over.
  EXPECT_TRUE(Approximately(combined->Normals()[0], {0, 0, 1}));
  // Vertex 3 is the first of the second part; a 90 degree turn about y takes its +z normal to +x.
  EXPECT_TRUE(Approximately(combined->Normals()[3], {1, 0, 0}));
  EXPECT_EQ(combined->Colors().size(), 6u);
  // x = 11 comes from the moved part. The turned part gives y = 1 * 2 = 2 and z = 5, as its
  // doubled x edge now runs towards -z, from 5 down to 3.
  EXPECT_TRUE(Approximately(combined->GetBounds().Max(), glm::vec3(11, 2, 5)));
}

TEST(CombineMeshes, MirroringMatrixKeepsTrianglesFacingOut) {
  // Negating x alone would turn the edge cross product to (-1, 0, 0) x (0, 1, 0) = -z while the
  // normal stays +z, so the merge has to reverse the triangle's order as well.
  auto combined = CombineMeshes({{Triangle(), glm::scale(glm::mat4(1.0f), {-1, 1, 1})}});
  const auto& v = combined->Vertices();
  const auto& t = combined->Triangles();
  const glm::vec3 face = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_GT(glm::dot(face, combined->Normals()[0]), 0.0f);
}

TEST(CombineMeshes, PartsWithoutColoursDropColoursAndEmptyPartsAreSkipped) {
  auto plain = std::make_shared<Mesh>(*Triangle());
  plain->SetColors(std::vector<Color>{});
  auto combined = CombineMeshes({{Triangle(), glm::mat4(1.0f)},
                                 {std::make_shared<Mesh>(), glm::mat4(1.0f)},
                                 {nullptr, glm::mat4(1.0f)},
                                 {plain, glm::mat4(1.0f)}});
  // Only the first and last parts count, 3 + 3 vertices; the empty mesh and the null pointer add
  // nothing and raise no error.
  EXPECT_EQ(combined->VertexCount(), 6u);
  // Keeping the coloured part's 3 colours would leave the other 3 vertices without one, so the
  // whole array is dropped.
  EXPECT_TRUE(combined->Colors().empty());
  EXPECT_EQ(combined->Normals().size(), 6u);
}

TEST(Mesh, EveryEditMovesTheVersion) {
  Mesh mesh;
  uint64_t last = mesh.Version();
  // Remembers the version it saw, so each call judges only what happened since the call before. It
  // asks for a difference, not for a step of one.
  auto moved = [&] {
    const bool changed = mesh.Version() != last;
    last = mesh.Version();
    return changed;
  };
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(moved());
  mesh.SetTriangles({0, 1, 2});
  EXPECT_TRUE(moved());
  mesh.RecalculateNormals();
  EXPECT_TRUE(moved());
  mesh.SetUvs({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(moved());
  mesh.MarkChanged();
  EXPECT_TRUE(moved());
  mesh.RecalculateBounds();
  // Bounds are derived from the vertices, so computing them again is not an edit.
  EXPECT_FALSE(moved());
  // A copy holds the same data but is a mesh of its own, with its own id.
  EXPECT_NE(Mesh(mesh).Id(), mesh.Id());
}

// Every built-in mesh: triangles turn counter-clockwise seen from outside (their face normal
// agrees with the vertex normals), and the sizes are the usual ones.
TEST(Primitives, FacesPointOutwardAndSizesMatch) {
  struct Case {
    const char* name;
    glm::vec3 size;
  };
  for (const Case& c :
       {Case{"Cube", {1, 1, 1}}, Case{"Sphere", {1, 1, 1}}, Case{"Cylinder", {1, 2, 1}},
        Case{"Capsule", {1, 2, 1}}, Case{"Plane", {10, 0, 10}}, Case{"Quad", {1, 1, 0}}}) {
    auto mesh = BuiltinMesh(c.name);
    ASSERT_TRUE(mesh) << c.name;
    EXPECT_TRUE(Approximately(mesh->GetBounds().Size(), c.size)) << c.name;
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // A triangle without area has no direction: its dot product would be about 0 and the test
      // below would count it as inward.
      if (glm::length(face) < 1e-8f) continue;  // the poles of round shapes
      if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << c.name;
  }
  // Repeated calls return the same shared mesh, so editing it in place would change it for every
  // holder. An unknown name gives null.
  EXPECT_EQ(BuiltinMesh("Cube"), BuiltinMesh("Cube"));
  EXPECT_EQ(BuiltinMesh("Teapot"), nullptr);
}

TEST(Primitives, ReadMeshReadsArraysAndRejectsBadIndices) {
  auto mesh = ReadMesh(
      JsonValue(Json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})")));
  ASSERT_EQ(mesh->VertexCount(), 3u);
  // The file gives no normals, so they are computed: in the order 0, 2, 1 the edges give (0, 0, 1)
  // x (1, 0, 0) = +y.
  EXPECT_TRUE(Approximately(mesh->Normals()[0], {0, 1, 0}));
  EXPECT_EQ(ReadMesh(JsonValue(Json::parse(R"({"primitive": "Sphere"})"))), BuiltinMesh("Sphere"));
  // Indices 1 and 2 lie past the single vertex.
  EXPECT_THROW(
      ReadMesh(JsonValue(Json::parse(R"({"vertices": [[0,0,0]], "triangles": [0, 1, 2]})"))),
      ContentError);
  // The null that BuiltinMesh returns for this name becomes an error when it comes from content.
  EXPECT_THROW(ReadMesh(JsonValue(Json::parse(R"({"primitive": "Teapot"})"))), ContentError);
}

}  // namespace
}  // namespace ink
