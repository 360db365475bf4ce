#pragma once
// Private: a built single-tile Detour navigation mesh with the query object and filter that
// every search on it uses. Only engine/navigation sources include this header.

#include <memory>
#include <optional>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include "engine/navigation/nav_mesh_sources.hpp"

namespace ink::nav_detail {

// Flag set on every walkable polygon; Detour's default filter skips polygons whose flags are 0.
inline constexpr unsigned short kWalkFlag = 0x01;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NearestPoint {
  dtPolyRef ref = 0;
  glm::vec3 position{0.0f};
  float distance = 0.0f;
};

class NavMeshData;

// Either a mesh or the reason there is none (one line, names the layout).
struct NavMeshBuildResult {
  std::unique_ptr<NavMeshData> mesh;
  std::string error;
};

class NavMeshData {
 public:
  // Voxelises the sources and builds the mesh; a build without polygons is an error.
  static NavMeshBuildResult Build(const NavMeshSources& sources,
                                  const NavMeshBuildSettings& settings);

  dtNavMesh* Mesh() const { return mesh_.get(); }
  dtNavMeshQuery* Query() const { return query_.get(); }
  const dtQueryFilter& Filter() const { return filter_; }
  const NavMeshBuildSettings& Settings() const { return settings_; }
  int PolygonCount() const { return polygonCount_; }

  // The navigable point nearest to position, if one lies within maxDistance (straight-line).
  std::optional<NearestPoint> FindNearest(const glm::vec3& position, float maxDistance) const;

  // Nearest polygon inside a search box of the given half extents (Detour's own rule).
  std::optional<NearestPoint> FindNearestInBox(const glm::vec3& position,
                                               const glm::vec3& halfExtents) const;

 private:
  NavMeshData() = default;

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query_;
  dtQueryFilter filter_;
  NavMeshBuildSettings settings_;
  int polygonCount_ = 0;
};

}  // namespace ink::nav_detail
