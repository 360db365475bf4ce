#pragma once
// Queries on a scene's navigation mesh that need no agent.

#include <glm/vec3.hpp>

namespace ink {

class Scene;

struct NavMeshHit {
  glm::vec3 position{0.0f};  // the navigable point found
  float distance = 0.0f;     // from the point asked about
  bool hit = false;
};

class NavMesh {
 public:
  // Finds the navigable point nearest to position within maxDistance on the scene's mesh;
  // false (hit.hit false) when there is none or the scene has no mesh.
  static bool SamplePosition(const Scene& scene, const glm::vec3& position, float maxDistance,
                             NavMeshHit& hit);
};

}  // namespace ink
