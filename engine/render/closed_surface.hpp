#pragma once
// Whether a mesh's triangles close on themselves, turned outwards. The inward faces of such a
// surface can never be seen from outside it, so an opaque one is drawn without them: they would
// only be shaded and then hidden by the faces in front.
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace ink {

// True when every edge of the triangles is shared by exactly two triangles that run along it in
// opposite directions, taking vertices as they are indexed or else welded by position, and each
// piece the edges join encloses a positive volume (its triangles counter-clockwise seen from
// outside). Degenerate triangles are ignored; indices past the vertices make it false.
bool EnclosesVolume(std::span<const glm::vec3> vertices, std::span<const uint32_t> triangles);

}  // namespace ink
