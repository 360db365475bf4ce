// Nearest-point queries on a built navigation mesh.

#include <glm/geometric.hpp>

#include "engine/navigation/detour/nav_mesh_data.hpp"

namespace ink::nav_detail {

std::optional<NearestPoint> NavMeshData::FindNearestInBox(const glm::vec3& position,
                                                          const glm::vec3& halfExtents) const {
  NearestPoint nearest;
  // Detour reports success with ref 0 when the box holds no polygon.
  const dtStatus status = query_->findNearestPoly(&position.x, &halfExtents.x, &filter_,
                                                  &nearest.ref, &nearest.position.x);
  if (dtStatusFailed(status) || nearest.ref == 0) return std::nullopt;
  nearest.distance = glm::distance(position, nearest.position);
  return nearest;
}

std::optional<NearestPoint> NavMeshData::FindNearest(const glm::vec3& position,
                                                     float maxDistance) const {
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  // The search box reaches the corners of the cube around the sphere; keep only points that
  // are really within the distance.
  auto nearest = FindNearestInBox(position, glm::vec3(maxDistance));
  if (!nearest || nearest->distance > maxDistance) return std::nullopt;
  return nearest;
}

}  // namespace ink::nav_detail
