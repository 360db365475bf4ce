#pragma once
// Convex hulls of point clouds: the outline the fracture cuts and the points a convex collider
// needs. Bullet computes the hull; this header keeps its types out of the game's reach.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/mesh_data.hpp"

namespace ink {

struct ConvexHull {
  std::vector<glm::vec3> points;             // hull vertices
  std::vector<std::vector<uint32_t>> faces;  // planar polygons, counter-clockwise from outside
  std::vector<glm::vec4> planes;             // per face: unit outward normal xyz, offset w
                                             // (a point x is inside when dot(n, x) <= w)

  // A solid hull: at least four faces around a non-zero volume.
  bool IsSolid() const { return planes.size() >= 4; }
};

struct HullOptions {
  // Clouds larger than this are first reduced to their extreme points in `supportDirections`
  // evenly spread directions; the result is then the hull of those points, a close inner
  // approximation that keeps big meshes (a whole weapon) fast and its hull small.
  size_t exactLimit = 256;
  int supportDirections = 162;
};

// The convex hull of the points; an empty hull when they span no volume.
ConvexHull ComputeConvexHull(std::span<const glm::vec3> points, const HullOptions& options = {});

// Just the hull's vertices: the few points a convex collider needs instead of a whole mesh.
std::vector<glm::vec3> ReduceToHullPoints(std::span<const glm::vec3> points,
                                          const HullOptions& options = {});

// The hull as a closed flat-shaded triangle mesh (outward normals, no uvs or colours).
MeshData HullToMesh(const ConvexHull& hull);

// The exact hull of a few points as a closed mesh, sliver faces included (ComputeConvexHull drops
// those from its planes, which would leave holes in a mesh).
MeshData ConvexHullMesh(std::span<const glm::vec3> points);

}  // namespace ink
