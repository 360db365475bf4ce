#pragma once
// Plain triangle-mesh arrays: what the sweep and the fracture produce and what the render mesh
// copies from. Colours are RGBA floats (the engine's Color layout).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace ink {

struct MeshData {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

  // Empties every array but keeps the storage, so a mesh rebuilt every stroke does not allocate.
  void Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
  }
  size_t TriangleCount() const { return indices.size() / 3; }
};

// Signed volume enclosed by a closed mesh (positive when triangles face outward).
double MeshVolume(const MeshData& mesh);

// Centre of mass of the solid enclosed by a closed mesh; the vertex mean if it encloses nothing.
glm::vec3 MeshCentroid(const MeshData& mesh);

}  // namespace ink
