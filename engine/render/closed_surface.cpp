#include "engine/render/closed_surface.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

namespace ink {
namespace {

// A position rounded to a grid far finer than anything drawn, so that seam vertices computed two
// ways (cos 0 and cos 2 pi) still meet.
struct GridPoint {
  int64_t x, y, z;
  bool operator==(const GridPoint&) const = default;
};
struct GridPointHash {
  size_t operator()(const GridPoint& p) const {
    return static_cast<size_t>(p.x * 73856093 ^ p.y * 19349663 ^ p.z * 83492791);
  }
};

// Disjoint sets of points: the pieces of a mesh that edges join.
class Pieces {
 public:
  explicit Pieces(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0u); }
  uint32_t Find(uint32_t p) {
    while (parent_[p] != p) p = parent_[p] = parent_[parent_[p]];
    return p;
  }
  void Join(uint32_t a, uint32_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<uint32_t> parent_;
};

// The check on the triangles with each vertex index standing for point[index] (< points).
bool ClosedAndOutward(std::span<const glm::vec3> vertices, std::span<const uint32_t> triangles,
                      const std::vector<uint32_t>& point, size_t points) {
  std::unordered_map<uint64_t, int> edges;
  edges.reserve(triangles.size());
  Pieces pieces(points);
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const uint32_t corner[3] = {point[triangles[t]], point[triangles[t + 1]],
                                point[triangles[t + 2]]};
    if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) continue;
    for (int k = 0; k < 3; ++k) {
      const uint64_t from = corner[k], to = corner[(k + 1) % 3];
      if (++edges[from << 32 | to] > 1) return false;
    }
    pieces.Join(corner[0], corner[1]);
    pieces.Join(corner[0], corner[2]);
  }
  if (edges.empty()) return false;
  for (const auto& [edge, count] : edges)
    if (!edges.contains(edge << 32 | edge >> 32)) return false;
  // Faces turned outwards, as the built-in solids are, have (b - a) x (c - a) pointing out of the
  // volume, which makes it positive; every piece must be so (a sheet and its back enclose none).
  std::unordered_map<uint32_t, double> volume;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const glm::dvec3 a(vertices[triangles[t]]), b(vertices[triangles[t + 1]]),
        c(vertices[triangles[t + 2]]);
    volume[pieces.Find(point[triangles[t]])] += glm::dot(a, glm::cross(b, c));
  }
  for (const auto& [piece, sixTimes] : volume)
    if (!(sixTimes > 1e-9)) return false;
  return true;
}

}  // namespace

bool EnclosesVolume(std::span<const glm::vec3> vertices, std::span<const uint32_t> triangles) {
  if (triangles.empty() || triangles.size() % 3 != 0) return false;
  for (const uint32_t index : triangles)
    if (index >= vertices.size()) return false;
  // Solids built of parts close by their indices, each part on vertices of its own, even where
  // parts meet at the same positions.
  std::vector<uint32_t> point(vertices.size());
  std::iota(point.begin(), point.end(), 0u);
  if (ClosedAndOutward(vertices, triangles, point, point.size())) return true;
  // Meshes split vertices along hard edges and seams: those close once welded by position.
  glm::vec3 lo = vertices[triangles[0]], hi = lo;
  for (const glm::vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const glm::vec3 size = hi - lo;
  const double cell = std::max(1e-30, 1e-5 * std::max({size.x, size.y, size.z}));
  std::unordered_map<GridPoint, uint32_t, GridPointHash> welded;
  for (size_t v = 0; v < vertices.size(); ++v) {
    const GridPoint key{std::llround(vertices[v].x / cell), std::llround(vertices[v].y / cell),
                        std::llround(vertices[v].z / cell)};
    point[v] = welded.try_emplace(key, static_cast<uint32_t>(welded.size())).first->second;
  }
  return ClosedAndOutward(vertices, triangles, point, welded.size());
}

}  // namespace ink
