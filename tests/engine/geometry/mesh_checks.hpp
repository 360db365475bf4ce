#pragma once
// Shape checks shared by the sweep and fracture tests.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/convex_fracture.hpp"
#include "engine/geometry/mesh_data.hpp"

namespace ink::test {

// Describes the first edge that breaks "closed and consistently wound": after welding vertices at
// equal positions, every directed edge must appear exactly once and its reverse exactly once.
// Empty when the mesh is watertight.
inline std::string WatertightProblem(const MeshData& mesh) {
  auto key = [](const glm::vec3& p) { return std::tuple(p.x, p.y, p.z); };
  std::map<std::tuple<float, float, float>, uint32_t> welded;
  std::vector<uint32_t> id(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    id[i] =
        welded.emplace(key(mesh.vertices[i]), static_cast<uint32_t>(welded.size())).first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = id[mesh.indices[t + e]], b = id[mesh.indices[t + (e + 1) % 3]];
      if (a == b) return "degenerate triangle " + std::to_string(t / 3);
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    const int back = reverse == directed.end() ? 0 : reverse->second;
    if (count != 1 || back != 1) {
      return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
             std::to_string(count) + " times forward, " + std::to_string(back) + " back";
    }
  }
  return {};
}

// Index of the first triangle whose winding disagrees with its vertex normals, or -1. Slivers
// below a millionth of the mesh's squared size have no facing worth the name and are skipped.
inline int FirstMiswoundTriangle(const MeshData& mesh) {
  if (mesh.vertices.empty()) return -1;
  glm::vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const glm::vec3& v : mesh.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  const float size2 = glm::dot(hi - lo, hi - lo);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const glm::vec3 face =
        glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    if (glm::length(face) < 1e-6f * size2) continue;
    const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normal) <= 0.0f) return static_cast<int>(t / 3);
  }
  return -1;
}

// Largest distance by which a vertex lies outside the plane of some flat-shaded face (the face's
// normal through its first vertex): zero, up to rounding, for a convex mesh.
inline float ConvexityViolation(const MeshData& mesh) {
  float worst = 0.0f;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[t]];
    const glm::vec3 n = mesh.normals[mesh.indices[t]];
    for (const glm::vec3& v : mesh.vertices) worst = std::max(worst, glm::dot(n, v - a));
  }
  return worst;
}

// A repeatable stream of uniform numbers in [0, 1].
inline Random01 SeededRandom(uint32_t seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
}

}  // namespace ink::test
