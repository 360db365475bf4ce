#include "engine/geometry/convex_hull.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <LinearMath/btConvexHullComputer.h>

namespace ink {

namespace {

// Evenly spread unit directions (a Fibonacci sphere), laid out by component so that the
// per-point loop over directions vectorises.
struct DirectionSet {
  std::vector<float> x, y, z;
};

DirectionSet SpreadDirections(int count) {
  DirectionSet set;
  set.x.resize(count), set.y.resize(count), set.z.resize(count);
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < count; ++i) {
    const double y = 1.0 - 2.0 * (i + 0.5) / count;
    const double r = std::sqrt(std::max(0.0, 1.0 - y * y));
    set.x[i] = static_cast<float>(r * std::cos(golden * i));
    set.y[i] = static_cast<float>(y);
    set.z[i] = static_cast<float>(r * std::sin(golden * i));
  }
  return set;
}

// Running maxima of dot(direction, point) with the point that reached each.
class SupportSearch {
 public:
  explicit SupportSearch(const DirectionSet& dirs)
      : dirs_(dirs),
        best_(dirs.x.size(), -std::numeric_limits<float>::infinity()),
        bestAt_(dirs.x.size(), 0) {}

  void Offer(const glm::vec3& p, uint32_t index) {
    // Restrict-qualified, branch-free updates: the compiler vectorises the loop over directions.
    const float* __restrict dx = dirs_.x.data();
    const float* __restrict dy = dirs_.y.data();
    const float* __restrict dz = dirs_.z.data();
    float* __restrict bestValue = best_.data();
    uint32_t* __restrict bestAt = bestAt_.data();
    const size_t n = best_.size();
    for (size_t j = 0; j < n; ++j) {
      const float d = dx[j] * p.x + dy[j] * p.y + dz[j] * p.z;
      const float old = bestValue[j];
      const uint32_t oldAt = bestAt[j];
      const uint32_t take = 0u - static_cast<uint32_t>(d > old);  // all ones when better
      bestValue[j] = d > old ? d : old;
      bestAt[j] = (index & take) | (oldAt & ~take);
    }
  }

  // Offers the point only in the given directions.
  void OfferTo(const glm::vec3& p, uint32_t index, const std::vector<uint32_t>& directions) {
    for (uint32_t j : directions) {
      const float d = dirs_.x[j] * p.x + dirs_.y[j] * p.y + dirs_.z[j] * p.z;
      if (d > best_[j]) best_[j] = d, bestAt_[j] = index;
    }
  }

  // The directions in which some point in the box centre +- halfSize could beat the maximum.
  void Improvable(const glm::vec3& centre, const glm::vec3& halfSize,
                  std::vector<uint32_t>& out) const {
    out.clear();
    for (size_t j = 0; j < best_.size(); ++j) {
      const float reach = dirs_.x[j] * centre.x + dirs_.y[j] * centre.y + dirs_.z[j] * centre.z +
                          std::abs(dirs_.x[j]) * halfSize.x + std::abs(dirs_.y[j]) * halfSize.y +
                          std::abs(dirs_.z[j]) * halfSize.z;
      if (reach > best_[j]) out.push_back(static_cast<uint32_t>(j));
    }
  }

  size_t DirectionCount() const { return best_.size(); }

  std::vector<uint32_t> Winners() const {
    std::vector<uint32_t> winners = bestAt_;
    std::sort(winners.begin(), winners.end());
    winners.erase(std::unique(winners.begin(), winners.end()), winners.end());
    return winners;
  }

 private:
  const DirectionSet& dirs_;
  std::vector<float> best_;
  std::vector<uint32_t> bestAt_;
};

// Indices of the most extreme points in each direction, without repeats. Mesh vertices come in
// runs that lie close together (a tube's rings, ten or so per run), so a run is offered only in the
// directions where its bounding box could beat the maxima so far; the result is the same as
// offering every point everywhere.
std::vector<uint32_t> SupportIndices(std::span<const glm::vec3> points, const DirectionSet& dirs) {
  SupportSearch search(dirs);
  constexpr size_t kRun = 128;
  // A first guess from one point per run makes the later bounds bite.
  for (size_t start = 0; start < points.size(); start += kRun) {
    search.Offer(points[start], static_cast<uint32_t>(start));
  }
  std::vector<uint32_t> open;
  for (size_t start = 0; start < points.size(); start += kRun) {
    const size_t end = std::min(points.size(), start + kRun);
    glm::vec3 lo = points[start], hi = points[start];
    for (size_t i = start + 1; i < end; ++i)
      lo = glm::min(lo, points[i]), hi = glm::max(hi, points[i]);
    const glm::vec3 centre = 0.5f * (lo + hi);
    const glm::vec3 halfSize = 0.5f * (hi - lo) * 1.0001f + 1e-7f;
    search.Improvable(centre, halfSize, open);
    if (open.empty()) continue;
    // Few open directions: offer to those alone; many: the vectorised pass over all is cheaper.
    const bool few = open.size() * 4 < search.DirectionCount();
    for (size_t i = start; i < end; ++i) {
      if (few) {
        search.OfferTo(points[i], static_cast<uint32_t>(i), open);
      } else {
        search.Offer(points[i], static_cast<uint32_t>(i));
      }
    }
  }
  return search.Winners();
}

// Newell's normal: robust for slightly non-planar polygons.
glm::dvec3 PolygonNormal(const std::vector<glm::vec3>& points, const std::vector<uint32_t>& face) {
  glm::dvec3 n(0.0);
  for (size_t i = 0; i < face.size(); ++i) {
    const glm::dvec3 a = points[face[i]];
    const glm::dvec3 b = points[face[(i + 1) % face.size()]];
    n +=
        glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return n;
}

// A sliver face (three nearly collinear corners) can get a plane tilted far off; as a cutting
// plane it would slice away real volume. Such faces are dropped: their neighbours still close
// the hull to within the sliver's width.
void DropUnreliableFaces(ConvexHull& hull) {
  glm::vec3 lo = hull.points[0], hi = hull.points[0];
  for (const glm::vec3& p : hull.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float tolerance = 1e-5f * glm::length(hi - lo);
  size_t kept = 0;
  for (size_t f = 0; f < hull.planes.size(); ++f) {
    const glm::vec3 n(hull.planes[f]);
    float worst = 0.0f;
    for (const glm::vec3& p : hull.points)
      worst = std::max(worst, glm::dot(n, p) - hull.planes[f].w);
    if (worst > tolerance) continue;
    if (kept != f) {
      hull.planes[kept] = hull.planes[f];
      hull.faces[kept] = std::move(hull.faces[f]);
    }
    ++kept;
  }
  hull.planes.resize(kept);
  hull.faces.resize(kept);
}

// The exact hull of a few points, by Bullet.
ConvexHull HullOf(std::span<const glm::vec3> input, bool dropUnreliable = true) {
  ConvexHull hull;
  if (input.size() < 4) return hull;
  btConvexHullComputer computer;
  computer.compute(&input[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(input.size()),
                   0.0f, 0.0f);
  if (computer.faces.size() < 4) return hull;

  hull.points.reserve(computer.vertices.size());
  for (int i = 0; i < computer.vertices.size(); ++i) {
    const btVector3& v = computer.vertices[i];
    hull.points.emplace_back(v.x(), v.y(), v.z());
  }
  for (int f = 0; f < computer.faces.size(); ++f) {
    std::vector<uint32_t> face;
    const btConvexHullComputer::Edge* start = &computer.edges[computer.faces[f]];
    const btConvexHullComputer::Edge* edge = start;
    do {
      face.push_back(static_cast<uint32_t>(edge->getTargetVertex()));
      edge = edge->getNextEdgeOfFace();
    } while (edge != start && face.size() <= hull.points.size());
    const glm::dvec3 normal = PolygonNormal(hull.points, face);
    const double length = glm::length(normal);
    if (face.size() < 3 || length < 1e-30) continue;
    const glm::dvec3 unit = normal / length;
    hull.planes.emplace_back(glm::vec3(unit),
                             static_cast<float>(glm::dot(unit, glm::dvec3(hull.points[face[0]]))));
    hull.faces.push_back(std::move(face));
  }
  if (dropUnreliable) DropUnreliableFaces(hull);
  if (!hull.IsSolid()) return {};
  return hull;
}

}  // namespace

ConvexHull ComputeConvexHull(std::span<const glm::vec3> points, const HullOptions& options) {
  if (points.size() <= options.exactLimit) return HullOf(points);
  std::vector<glm::vec3> candidates;
  for (uint32_t i :
       SupportIndices(points, SpreadDirections(std::max(6, options.supportDirections)))) {
    candidates.push_back(points[i]);
  }
  return HullOf(candidates);
}

std::vector<glm::vec3> ReduceToHullPoints(std::span<const glm::vec3> points,
                                          const HullOptions& options) {
  ConvexHull hull = ComputeConvexHull(points, options);
  if (!hull.IsSolid()) return {points.begin(), points.end()};
  // Bullet rebuilds the vertices from its integer grid; snapping each to the nearest input point
  // hands the collider the mesh's own points.
  for (glm::vec3& v : hull.points) {
    float nearestDistance2 = std::numeric_limits<float>::max();
    glm::vec3 nearest = v;
    for (const glm::vec3& p : points) {
      const glm::vec3 d = p - v;
      const float distance2 = glm::dot(d, d);
      if (distance2 < nearestDistance2) nearestDistance2 = distance2, nearest = p;
    }
    v = nearest;
  }
  return std::move(hull.points);
}

MeshData ConvexHullMesh(std::span<const glm::vec3> points) {
  return HullToMesh(HullOf(points, false));
}

MeshData HullToMesh(const ConvexHull& hull) {
  MeshData mesh;
  for (size_t f = 0; f < hull.faces.size(); ++f) {
    const std::vector<uint32_t>& face = hull.faces[f];
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (uint32_t i : face) {
      mesh.vertices.push_back(hull.points[i]);
      mesh.normals.push_back(glm::vec3(hull.planes[f]));
    }
    for (uint32_t k = 1; k + 1 < face.size(); ++k) {
      mesh.indices.insert(mesh.indices.end(), {base, base + k, base + k + 1});
    }
  }
  return mesh;
}

}  // namespace ink
