/*
 * Fills the registry it is handed with one Add call per component type, pairing the type with its
 * string name; it keeps no state, and registers no component beyond these calls.
 */
#include "engine/geometry/geometry_components.hpp"

#include "engine/core/registry.hpp"
#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/geometry/tube_generator.hpp"

namespace ink {

void RegisterGeometryComponents(ComponentRegistry& registry) {
  registry.Add<SplineComputer>("SplineComputer");
  registry.Add<TubeGenerator>("TubeGenerator");
  registry.Add<PreFracturedGeometry>("PreFracturedGeometry");
  registry.Add<FractureOnCollision>("FractureOnCollision");
}

}  // namespace ink
