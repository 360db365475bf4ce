#pragma once
// Cuts a mesh's convex hull into convex pieces: the Voronoi cells of random seeds inside the
// hull, each clipped by the hull's faces. The thrown weapon shatters into these.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/convex_hull.hpp"
#include "engine/geometry/mesh_data.hpp"

namespace ink {

struct FractureSettings {
  int pieceCount = 10;
  // Lloyd passes that move each seed to its cell's centre: more even piece sizes per pass.
  int relaxIterations = 0;
  // Above zero, seeds are drawn only within this distance of `seedCentre` (still inside the hull).
  float seedRadius = 0.0f;
  glm::vec3 seedCentre{0.0f};
  glm::vec4 color{1.0f};  // given to every piece vertex
  HullOptions hull{};
};

struct FracturePiece {
  // Closed, flat-shaded, outward normals; vertices relative to `centroid`, so that a piece's
  // object placed at the centroid has its centre of mass at its origin.
  MeshData mesh;
  glm::vec3 centroid{0.0f};  // in the input's coordinates
  float volume = 0.0f;
};

// Uniform random numbers in [0, 1]; the caller's seeded generator makes the cut repeatable.
using Random01 = std::function<float()>;

// Cuts the hull of `points` into at most settings.pieceCount pieces, fewer when there is not
// room for more seeds. Points spanning no volume give a single thin box piece around them; no
// points give no pieces.
std::vector<FracturePiece> FractureConvex(std::span<const glm::vec3> points,
                                          const FractureSettings& settings, const Random01& random);

// The same, for a hull already computed.
std::vector<FracturePiece> FractureHull(const ConvexHull& hull, const FractureSettings& settings,
                                        const Random01& random);

// A solid hull made ready to cut: the frame the cut runs in and the hull as the cell every piece
// starts from. Making it costs about a third of a cut, so objects that share one outline (copies
// of a thrown weapon share its mesh) keep one. Not for cutting from two threads at once.
class PreparedHull {
 public:
  explicit PreparedHull(const ConvexHull& hull);  // hull.IsSolid()
  ~PreparedHull();
  PreparedHull(const PreparedHull&) = delete;
  PreparedHull& operator=(const PreparedHull&) = delete;

  struct State;  // keeps the cutting library out of this header
  State& Get() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// FractureHull for a prepared hull: the same pieces for the same settings and random numbers.
std::vector<FracturePiece> FracturePrepared(const PreparedHull& hull,
                                            const FractureSettings& settings,
                                            const Random01& random);

}  // namespace ink
