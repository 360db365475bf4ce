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

}  // namespace ink
