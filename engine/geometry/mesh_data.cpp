/*
 * Sums signed tetrahedra over the triangles once per call, in double precision because large terms
 * of opposite sign cancel when the mesh lies far from the origin. Volume and centroid both read
 * that one sum.
 */
#include "engine/geometry/mesh_data.hpp"

#include <cmath>

namespace ink {

namespace {

// Accumulates the solid's volume and first moment from the tetrahedra (origin, triangle).
struct SolidMoments {
  double volume = 0;
  glm::dvec3 moment{0.0};
};

SolidMoments Integrate(const MeshData& mesh) {
  SolidMoments m;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::dvec3 a = mesh.vertices[mesh.indices[i]];
    const glm::dvec3 b = mesh.vertices[mesh.indices[i + 1]];
    const glm::dvec3 c = mesh.vertices[mesh.indices[i + 2]];
    // Negative when the triangle faces the origin; corners (1,0,0), (0,1,0), (0,0,1) give 1/6.
    const double v = glm::dot(a, glm::cross(b, c)) / 6.0;
    m.volume += v;
    m.moment += v * (a + b + c) / 4.0;
  }
  return m;
}

}  // namespace

double MeshVolume(const MeshData& mesh) {
  return Integrate(mesh).volume;
}

glm::vec3 MeshCentroid(const MeshData& mesh) {
  const SolidMoments m = Integrate(mesh);
  // Inward winding flips both signs, so the centroid stays the same.
  if (std::abs(m.volume) > 1e-18) return glm::vec3(m.moment / m.volume);
  glm::dvec3 sum(0.0);
  for (const glm::vec3& v : mesh.vertices) sum += glm::dvec3(v);
  return mesh.vertices.empty() ? glm::vec3(0) : glm::vec3(sum / double(mesh.vertices.size()));
}

}  // namespace ink
