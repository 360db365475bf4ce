#pragma once
// Names content uses for the geometry components.

namespace ink {

class ComponentRegistry;

// Registers SplineComputer, TubeGenerator, PreFracturedGeometry and FractureOnCollision under
// their class names.
void RegisterGeometryComponents(ComponentRegistry& registry);

}  // namespace ink
