#pragma once
// The prepared hull of a mesh's vertices, kept for the last few meshes cut. Copies of a thrown
// weapon share its mesh, and each copy that breaks would otherwise hull the same vertices again.
#include <memory>

#include "engine/geometry/convex_fracture.hpp"

namespace ink {

class Mesh;

// The hull of all the mesh's vertices (default HullOptions), ready to cut; null when they span no
// volume. Any edit of the mesh (a new Version()) makes a new one. Per thread.
std::shared_ptr<const PreparedHull> PreparedMeshHull(const Mesh& mesh);

// Hands the cache a hull already worked out for the mesh as it is now (a weapon's collider hull),
// which PreparedMeshHull then returns instead of hulling every vertex again. The hull should
// enclose the mesh, or a close inner approximation of it; a hull that is not solid is ignored.
void RememberMeshHull(const Mesh& mesh, const ConvexHull& hull);

}  // namespace ink
