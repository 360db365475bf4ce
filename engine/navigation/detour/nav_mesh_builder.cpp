// Builds a single-tile navigation mesh with Recast: voxelise the walkable and obstacle geometry,
// filter what agents cannot stand on, carve obstacle footprints, shrink by the agent radius,
// then turn the walkable regions into Detour polygons.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/navigation/detour/nav_mesh_data.hpp"

namespace ink::nav_detail {
namespace {

// Pipeline constants that content has no reason to tune (values in the range Recast suggests).
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMinRegionCells = 8 * 8;      // walkable islands smaller than this are dropped
constexpr int kMergeRegionCells = 20 * 20;  // regions smaller than this merge with a neighbour
constexpr float kEdgeMaxLength = 12.0f;     // metres
constexpr float kEdgeMaxError = 1.3f;       // cells
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;
constexpr int kQueryNodes = 2048;
constexpr float kVoxelEpsilon = 0.01f;  // of a voxel height
constexpr long kMaxGridCells = 4096L * 4096L;
constexpr float kMaxGridSide = 4096.0f;  // cells along x or z

// Keeps Recast's first error line so a failed build can say why.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  const std::string& FirstError() const { return firstError_; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError_.empty()) firstError_.assign(msg, len);
  }

 private:
  std::string firstError_;
};

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// One triangle soup for the rasteriser: walkable triangles first (their areas come from the
// slope test), then obstacle triangles (always unwalkable).
struct Geometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  int walkableTriangleCount = 0;
  int obstacleTriangleCount = 0;
  std::vector<std::vector<float>> obstacleFootprints;  // convex xz outlines, x y z per corner
  std::vector<std::array<float, 2>> obstacleHeights;   // min, max y per footprint

  int AddVertex(const glm::vec3& v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices.size() / 3) - 1;
  }
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    triangles.insert(triangles.end(), {AddVertex(a), AddVertex(b), AddVertex(c)});
  }
};

std::array<glm::vec3, 8> BoxCorners(const NavMeshBox& box) {
  std::array<glm::vec3, 8> corners{};
  const glm::vec3 half = box.size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = glm::vec3(box.localToWorld * glm::vec4(box.center + sign * half, 1.0f));
  }
  return corners;
}

// Twelve triangles, each wound so that its normal points out of the box (Recast reads the
// upward faces as floor), whatever rotation, scale or mirroring the transform has.
void AddBoxTriangles(const std::array<glm::vec3, 8>& corners, Geometry& geometry) {
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  glm::vec3 middle(0.0f);
  for (const glm::vec3& c : corners) middle += c * 0.125f;
  for (const auto& face : kFaces) {
    for (const auto& tri : {std::array<int, 3>{face[0], face[1], face[2]},
                            std::array<int, 3>{face[0], face[2], face[3]}}) {
      glm::vec3 a = corners[tri[0]], b = corners[tri[1]], c = corners[tri[2]];
      const glm::vec3 outward = (a + b + c) / 3.0f - middle;
      if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
      geometry.AddTriangle(a, b, c);
    }
  }
}

// Convex outline of the corners seen from above (monotone chain), for carving the footprint.
std::vector<float> Footprint(const std::array<glm::vec3, 8>& corners) {
  std::array<glm::vec3, 8> points = corners;
  std::sort(points.begin(), points.end(), [](const glm::vec3& p, const glm::vec3& q) {
    return p.x < q.x || (p.x == q.x && p.z < q.z);
  });
  auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  std::vector<glm::vec3> hull(16);
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
    hull[k++] = points[i - 1];
  }
  std::vector<float> outline;
  for (size_t i = 0; i + 1 < k; ++i) outline.insert(outline.end(), {hull[i].x, 0.0f, hull[i].z});
  return outline;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why a box cannot take part in the build (empty when it can): its placement must be finite,
// and a floor's footprint seen from above at least one cell across, or Recast would get an
// empty or endless grid. Thin obstacles (walls) are fine.
std::string BoxProblem(const NavMeshBox& box, float cellSize) {
  const auto corners = BoxCorners(box);
  glm::vec3 low = corners[0], high = corners[0];
  for (const glm::vec3& c : corners) {
    if (!Finite(c)) return "its placement is not finite";
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  const glm::vec3 extent = high - low;
  if (!Finite(extent)) return "its placement is not finite";
  if (box.walkable && (extent.x < cellSize || extent.z < cellSize))
    return fmt::format("it is {} x {} m across, less than one cell ({} m)", extent.x, extent.z,
                       cellSize);
  return {};
}

Geometry GatherGeometry(const NavMeshSources& sources) {
  Geometry geometry;
  // Floor surfaces face up whichever way content wound them.
  for (size_t i = 0; i + 2 < sources.walkableIndices.size(); i += 3) {
    const glm::vec3& a = sources.walkableVertices.at(sources.walkableIndices[i]);
    glm::vec3 b = sources.walkableVertices.at(sources.walkableIndices[i + 1]);
    glm::vec3 c = sources.walkableVertices.at(sources.walkableIndices[i + 2]);
    if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
    geometry.AddTriangle(a, b, c);
  }
  for (const NavMeshBox& box : sources.boxes) {
    if (box.walkable) AddBoxTriangles(BoxCorners(box), geometry);
  }
  geometry.walkableTriangleCount = static_cast<int>(geometry.triangles.size() / 3);

  for (size_t i = 0; i + 2 < sources.obstacleIndices.size(); i += 3) {
    geometry.AddTriangle(sources.obstacleVertices.at(sources.obstacleIndices[i]),
                         sources.obstacleVertices.at(sources.obstacleIndices[i + 1]),
                         sources.obstacleVertices.at(sources.obstacleIndices[i + 2]));
  }
  for (const NavMeshBox& box : sources.boxes) {
    if (box.walkable) continue;
    const auto corners = BoxCorners(box);
    AddBoxTriangles(corners, geometry);
    float low = corners[0].y, high = corners[0].y;
    for (const glm::vec3& c : corners) low = std::min(low, c.y), high = std::max(high, c.y);
    geometry.obstacleFootprints.push_back(Footprint(corners));
    geometry.obstacleHeights.push_back({low, high});
  }
  geometry.obstacleTriangleCount =
      static_cast<int>(geometry.triangles.size() / 3) - geometry.walkableTriangleCount;
  return geometry;
}

}  // namespace

NavMeshBuildResult NavMeshData::Build(const NavMeshSources& sources,
                                      const NavMeshBuildSettings& settings) {
  const std::string layout = sources.layoutName.empty() ? "(unnamed)" : sources.layoutName;
  auto failure = [&](const std::string& reason) {
    return NavMeshBuildResult{nullptr,
                              fmt::format("navigation mesh for layout '{}': {}", layout, reason)};
  };

  if (!(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f) ||
      !std::isfinite(settings.cellSize) || !std::isfinite(settings.cellHeight))
    return failure("cell size and height must be above zero");
  for (const NavMeshBox& box : sources.boxes) {
    if (const std::string problem = BoxProblem(box, settings.cellSize); !problem.empty())
      return failure(fmt::format("{} object '{}' cannot be used: {}",
                                 box.walkable ? "walkable" : "obstacle",
                                 box.name.empty() ? "(unnamed)" : box.name, problem));
  }
  for (const auto* list : {&sources.walkableVertices, &sources.obstacleVertices})
    for (const glm::vec3& v : *list)
      if (!Finite(v)) return failure("a source triangle has a vertex that is not finite");

  const Geometry geometry = GatherGeometry(sources);
  if (geometry.walkableTriangleCount == 0) return failure("no walkable geometry");

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(kEdgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = kEdgeMaxError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch * kDetailMaxErrorCells;

  const float* verts = geometry.vertices.data();
  const int vertCount = static_cast<int>(geometry.vertices.size() / 3);
  const int triCount = static_cast<int>(geometry.triangles.size() / 3);
  rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
  // Recast rounds a floor's height up to the next voxel boundary. Put the boundaries at whole
  // multiples of the voxel height in world space (a hair below, against float error), so a
  // floor at such a height gets a mesh exactly on it instead of up to a voxel above.
  cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1.0f) * cfg.ch + kVoxelEpsilon * cfg.ch;
  // Headroom above the highest floor, so the top walkable surface keeps its clearance.
  cfg.bmax[1] += settings.agentHeight;
  // The grid is checked before Recast sizes it: its own float-to-int rounding overflows on
  // huge layouts.
  const float cellsX = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs;
  const float cellsZ = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
  if (!(cellsX >= 1.0f && cellsZ >= 1.0f))
    return failure(fmt::format("the walkable area is less than one cell ({} m) across", cfg.cs));
  if (!(cellsX <= kMaxGridSide && cellsZ <= kMaxGridSide))
    return failure(fmt::format("{} x {} m is too large for one tile of at most {} x {} cells",
                               cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], kMaxGridSide,
                               kMaxGridSide));
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long>(cfg.width) * cfg.height > kMaxGridCells) {
    return failure(fmt::format("{} x {} cells is too large for one tile (cell size {})", cfg.width,
                               cfg.height, cfg.cs));
  }

  BuildContext ctx;
  auto recastFailure = [&](const char* stage) {
    return failure(fmt::format("Recast failed to {}{}{}", stage,
                               ctx.FirstError().empty() ? "" : ": ", ctx.FirstError()));
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return recastFailure("create the heightfield");
  }
  std::vector<unsigned char> areas(triCount, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, geometry.triangles.data(),
                          geometry.walkableTriangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertCount, geometry.triangles.data(), areas.data(),
                            triCount, *solid, cfg.walkableClimb)) {
    return recastFailure("rasterize the layout");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return recastFailure("build the compact heightfield");
  }
  solid.reset();

  // Carve obstacle footprints before eroding, so agents keep their radius from them too (a
  // flat obstacle would otherwise merge with the floor under it and stay walkable). Floors
  // from a step below the box to its top go, with two voxels for rounding the top up.
  for (size_t i = 0; i < geometry.obstacleFootprints.size(); ++i) {
    const std::vector<float>& outline = geometry.obstacleFootprints[i];
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                         geometry.obstacleHeights[i][0] - settings.agentMaxClimb,
                         geometry.obstacleHeights[i][1] + 2.0f * cfg.ch, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    return recastFailure("erode by the agent radius");
  }
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return recastFailure("build regions");
  }

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return recastFailure("build contours");
  }
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return recastFailure("build polygons");
  }
  if (polys->npolys == 0) {
    return failure(fmt::format(
        "no walkable polygons ({} walkable and {} obstacle triangles; agent radius {}, height "
        "{}, max slope {})",
        geometry.walkableTriangleCount, geometry.obstacleTriangleCount, settings.agentRadius,
        settings.agentHeight, settings.agentMaxSlope));
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return recastFailure("build the detail mesh");
  }
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* tileData = nullptr;
  int tileSize = 0;
  if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
    return failure("Detour could not create the tile (too many vertices for one tile?)");
  }

  std::unique_ptr<NavMeshData> data(new NavMeshData());
  data->mesh_.reset(dtAllocNavMesh());
  if (!data->mesh_ || dtStatusFailed(data->mesh_->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
    dtFree(tileData);  // the mesh frees the tile only once init has taken it
    return failure("Detour could not initialise the navigation mesh");
  }
  data->query_.reset(dtAllocNavMeshQuery());
  if (!data->query_ || dtStatusFailed(data->query_->init(data->mesh_.get(), kQueryNodes))) {
    return failure("Detour could not initialise the mesh query");
  }
  data->filter_.setIncludeFlags(kWalkFlag);
  data->filter_.setExcludeFlags(0);
  data->settings_ = settings;
  data->polygonCount_ = polys->npolys;
  return NavMeshBuildResult{std::move(data), {}};
}

}  // namespace ink::nav_detail
