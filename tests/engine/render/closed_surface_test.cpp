// Which meshes close on themselves with their faces turned outwards (drawn without inward faces).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/closed_surface.hpp"
#include "engine/render/primitives.hpp"

namespace ink {
namespace {

bool Encloses(const Mesh& mesh) {
  return EnclosesVolume(mesh.Vertices(), mesh.Triangles());
}

TEST(ClosedSurfaceTest, SolidPrimitivesCloseAndFlatOnesDoNot) {
  // The plane and the quad are open sheets: their outer edges belong to a single triangle, so they
  // bound no volume.
  for (const auto& [name, closed] : {std::pair{"Cube", true},
                                     {"Sphere", true},
                                     {"Cylinder", true},
                                     {"Capsule", true},
                                     {"Plane", false},
                                     {"Quad", false}}) {
    EXPECT_EQ(Encloses(*BuiltinMesh(name)), closed) << name;
  }
}

TEST(ClosedSurfaceTest, HolesInsideOutFacesAndBadIndicesDoNotClose) {
  const auto cube = BuiltinMesh("Cube");
  std::vector<uint32_t> triangles = cube->Triangles();

  // Skipping three indices drops the first triangle, and its three edges are left with one
  // neighbour each.
  std::vector<uint32_t> holed(triangles.begin() + 3, triangles.end());
  EXPECT_FALSE(EnclosesVolume(cube->Vertices(), holed)) << "one triangle missing";

  std::vector<uint32_t> insideOut = triangles;
  // Swapping two corners turns (a, b, c) into (a, c, b) and so reverses the face. The edges still
  // pair up here, so only the facing tells this mesh from the sound cube.
  for (size_t t = 0; t < insideOut.size(); t += 3) std::swap(insideOut[t + 1], insideOut[t + 2]);
  EXPECT_FALSE(EnclosesVolume(cube->Vertices(), insideOut)) << "every face turned inwards";

  std::vector<uint32_t> flipped = triangles;
  // The turned face runs along its edges in the same direction as its neighbours, where a closed
  // surface needs opposite ones.
  std::swap(flipped[1], flipped[2]);
  EXPECT_FALSE(EnclosesVolume(cube->Vertices(), flipped)) << "one face turned inwards";

  std::vector<uint32_t> doubled = triangles;
  doubled.insert(doubled.end(), triangles.begin(), triangles.begin() + 3);
  EXPECT_FALSE(EnclosesVolume(cube->Vertices(), doubled)) << "one triangle twice";

  std::vector<uint32_t> outOfRange = triangles;
  // Valid indices end at the count minus one, so the count itself is the first bad value.
  outOfRange[4] = static_cast<uint32_t>(cube->VertexCount());
  EXPECT_FALSE(EnclosesVolume(cube->Vertices(), outOfRange)) << "index past the vertices";

  std::vector<uint32_t> withDegenerate = triangles;
  // A triangle (a, a, b) has no area and runs along its edge both ways, which cancels out, so the
  // surface stays closed.
  withDegenerate.insert(withDegenerate.end(), {triangles[0], triangles[0], triangles[1]});
  EXPECT_TRUE(EnclosesVolume(cube->Vertices(), withDegenerate)) << "a degenerate triangle added";
}

TEST(ClosedSurfaceTest, CombinedSolidsCloseEvenWhenMirrored) {
  const auto cube = BuiltinMesh("Cube");
  const auto combined =
      CombineMeshes({{cube, glm::translate(glm::mat4(1.0f), {3, 0, 0})},
                     {cube, glm::scale(glm::translate(glm::mat4(1.0f), {-3, 0, 0}), {-1, 2, 1})}});
  EXPECT_TRUE(Encloses(*combined));
}

}  // namespace
}  // namespace ink
