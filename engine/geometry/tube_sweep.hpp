#pragma once
// Sweeps a circular cross-section along sampled curve points into a triangle mesh: the stroke's
// blade. Frames are rotation-minimising, so the tube does not twist along the stroke.
#include <span>

#include "engine/geometry/mesh_data.hpp"
#include "engine/geometry/spline.hpp"

namespace ink {

struct TubeSettings {
  int sides = 12;              // vertices around the cross-section (at least 3)
  float radius = 0.1f;         // base radius; each ring uses radius * the sample's size
  bool caps = false;           // close both ends with flat discs
  bool doubleSided = false;    // add inward-facing copies of every triangle
  float uvLengthScale = 1.0f;  // v grows by this much per unit of length along the curve
};

// Rebuilds `out` from the samples (reusing its storage). Each ring has sides + 1 vertices: the
// seam vertex is repeated so that u runs from 0 to 1 without wrapping. Fewer than two samples
// give an empty mesh.
void SweepTube(std::span<const SplineSample> samples, const TubeSettings& settings, MeshData& out);

}  // namespace ink
