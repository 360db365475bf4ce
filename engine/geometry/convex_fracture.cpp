#include "engine/geometry/convex_fracture.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <voro++.hh>

namespace ink {

namespace {

// voro++ tolerances are absolute, so the cut runs in a frame where the hull spans about one unit
// whatever the weapon's size.
struct UnitFrame {
  glm::dvec3 centre{0.0};
  double scale = 1.0;  // unit = (p - centre) * scale

  glm::dvec3 ToUnit(const glm::dvec3& p) const { return (p - centre) * scale; }
  glm::vec3 FromUnit(const glm::dvec3& u) const { return glm::vec3(u / scale + centre); }
};

struct Cell {
  int id = 0;
  glm::dvec3 centroid{0.0};  // unit frame
  double volume = 0.0;       // unit frame
  std::vector<double> vertices;
  std::vector<int> faces;  // voro++ layout: count, then that many vertex indices, repeated
};

// The hull spans at most one unit around the frame's centre, so this box holds it.
constexpr double kBoxHalfSize = 1.05;
constexpr double kSeedInset = 1e-3;  // keeps seeds off the hull faces and off each other

// The hull as a voro++ cell around the origin: a box cut once by every hull face. Each seed's
// cell starts as a copy of it, so the faces are cut once rather than once per piece.
void InitHullCell(const std::vector<glm::dvec4>& planes, voro::voronoicell& cell) {
  const double b = kBoxHalfSize;
  cell.init(-b, b, -b, b, -b, b);
  // plane(n, rsq) keeps the side where dot(n, x) < rsq / 2.
  for (const glm::dvec4& p : planes) cell.plane(p.x, p.y, p.z, 2.0 * p.w);
}

// Shifts a cell's vertices by `offset`. voro++ 0.4.6's own translate() overwrites every vertex
// with the offset instead of adding it, so this adds to the public vertex array itself, which
// holds coordinates doubled.
void MoveCell(voro::voronoicell& cell, const glm::dvec3& offset) {
  for (int i = 0; i < 3 * cell.p; i += 3) {
    cell.pts[i] += 2.0 * offset.x;
    cell.pts[i + 1] += 2.0 * offset.y;
    cell.pts[i + 2] += 2.0 * offset.z;
  }
}

// Each seed's Voronoi cell within the hull, in seed order, worked out in `cell`; `withFaces` also
// keeps each cell's vertices and faces (a relaxation pass needs only the centroids). voro++ copies
// cells only from a non-const source, hence the plain reference.
std::vector<Cell> ComputeCells(voro::voronoicell& hullCell, voro::voronoicell& cell,
                               const std::vector<glm::dvec3>& seeds, bool withFaces) {
  std::vector<Cell> cells;
  cells.reserve(seeds.size());
  std::vector<std::pair<double, size_t>> byDistance;
  for (size_t i = 0; i < seeds.size(); ++i) {
    const glm::dvec3& seed = seeds[i];
    cell = hullCell;
    MoveCell(cell, -seed);
    byDistance.clear();
    for (size_t j = 0; j < seeds.size(); ++j) {
      const glm::dvec3 r = seeds[j] - seed;
      if (j != i) byDistance.emplace_back(glm::dot(r, r), j);
    }
    std::sort(byDistance.begin(), byDistance.end());
    bool alive = true;
    for (const auto& [distance2, j] : byDistance) {
      // A bisector farther than twice the cell's reach cannot cut it; neither can later ones.
      if (distance2 > 4.0 * cell.max_radius_squared()) break;
      const glm::dvec3 r = seeds[j] - seed;
      if (!cell.plane(r.x, r.y, r.z, distance2)) {
        alive = false;
        break;
      }
    }
    if (!alive) continue;
    Cell out;
    out.id = static_cast<int>(i);
    out.volume = cell.volume();
    if (out.volume <= 0.0) continue;
    double cx, cy, cz;
    cell.centroid(cx, cy, cz);
    out.centroid = seed + glm::dvec3(cx, cy, cz);
    if (withFaces) {
      cell.vertices(seed.x, seed.y, seed.z, out.vertices);
      cell.face_vertices(out.faces);
    }
    cells.push_back(std::move(out));
  }
  return cells;
}

bool InsideHull(const std::vector<glm::dvec4>& planes, const glm::dvec3& p, double inset) {
  for (const glm::dvec4& plane : planes) {
    if (glm::dot(glm::dvec3(plane), p) > plane.w - inset) return false;
  }
  return true;
}

std::vector<glm::dvec3> DrawSeeds(const std::vector<glm::dvec4>& planes, const glm::dvec3& hullLo,
                                  const glm::dvec3& hullHi, const glm::dvec3& fallback,
                                  const FractureSettings& settings, const UnitFrame& frame,
                                  const Random01& random) {
  std::vector<glm::dvec3> seeds;
  const int wanted = std::max(1, settings.pieceCount);
  const bool inBall = settings.seedRadius > 0.0f;
  const glm::dvec3 ballCentre = frame.ToUnit(glm::dvec3(settings.seedCentre));
  const double ballRadius = settings.seedRadius * frame.scale;
  glm::dvec3 lo = hullLo, hi = hullHi;
  if (inBall) {
    // Draw from the box around the ball, so a small ball still gets its seeds.
    lo = glm::max(lo, ballCentre - ballRadius);
    hi = glm::min(hi, ballCentre + ballRadius);
    if (glm::any(glm::greaterThan(lo, hi))) return {fallback};
  }
  for (int attempt = 0; attempt < wanted * 64 && static_cast<int>(seeds.size()) < wanted;
       ++attempt) {
    const glm::dvec3 r(random(), random(), random());
    const glm::dvec3 p = lo + (hi - lo) * r;
    if (!InsideHull(planes, p, kSeedInset)) continue;
    if (inBall && glm::distance(p, ballCentre) > ballRadius) continue;
    const bool crowded = std::any_of(seeds.begin(), seeds.end(), [&](const glm::dvec3& s) {
      return glm::distance(s, p) < kSeedInset;
    });
    if (!crowded) seeds.push_back(p);
  }
  if (seeds.empty()) seeds.push_back(fallback);
  return seeds;
}

glm::dvec3 FaceNormal(const std::vector<double>& v, const int* face, int count) {
  glm::dvec3 n(0.0);
  for (int i = 0; i < count; ++i) {
    const double* a = &v[3 * face[i]];
    const double* b = &v[3 * face[(i + 1) % count]];
    n += glm::dvec3((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]),
                    (a[0] - b[0]) * (a[1] + b[1]));
  }
  return n;
}

// voro++ leaves vertices a hair apart where a wall grazes a corner; welding them avoids sliver
// triangles whose normals are noise. Each vertex takes the id of the first earlier vertex within
// the weld distance; only vertices close in x are compared (sorted by x), not every pair.
std::vector<int> WeldedVertexIds(const std::vector<double>& v) {
  constexpr double kWeld2 = 1e-12;  // (1e-6 of the hull's size) squared
  constexpr double kWindow = 1e-5;  // wider than the weld distance: a filter, not the test
  const int count = static_cast<int>(v.size() / 3);
  std::vector<std::pair<double, int>> byX(count);
  for (int i = 0; i < count; ++i) byX[i] = {v[3 * i], i};
  std::sort(byX.begin(), byX.end());
  std::vector<int> rank(count);
  for (int k = 0; k < count; ++k) rank[byX[k].second] = k;
  std::vector<int> ids(count);
  for (int i = 0; i < count; ++i) {
    const double x = v[3 * i];
    int first = i;
    auto consider = [&](int j) {
      if (j >= first) return;
      const double dx = v[3 * i] - v[3 * j], dy = v[3 * i + 1] - v[3 * j + 1],
                   dz = v[3 * i + 2] - v[3 * j + 2];
      if (dx * dx + dy * dy + dz * dz < kWeld2) first = j;
    };
    for (int k = rank[i] - 1; k >= 0 && x - byX[k].first <= kWindow; --k) consider(byX[k].second);
    for (int k = rank[i] + 1; k < count && byX[k].first - x <= kWindow; ++k)
      consider(byX[k].second);
    ids[i] = first == i ? i : ids[first];
  }
  return ids;
}

// Splits a welded face outline into simple loops. Welding can pinch an outline (a corner
// visited twice, a there-and-back spike); fanning such an outline would use an edge twice in one
// direction. Repeats in a row merge; loops of fewer than three corners go.
void SimpleLoops(std::vector<int> face, std::vector<std::vector<int>>& out) {
  face.erase(std::unique(face.begin(), face.end()), face.end());
  while (face.size() > 1 && face.front() == face.back()) face.pop_back();
  for (size_t i = 0; i < face.size(); ++i) {
    for (size_t j = i + 1; j < face.size(); ++j) {
      if (face[i] != face[j]) continue;
      std::vector<int> inner(face.begin() + i, face.begin() + j);
      std::vector<int> outer(face.begin(), face.begin() + i);
      outer.insert(outer.end(), face.begin() + j, face.end());
      SimpleLoops(std::move(inner), out);
      SimpleLoops(std::move(outer), out);
      return;
    }
  }
  if (face.size() >= 3) out.push_back(std::move(face));
}

// Every edge once in each direction: a closed surface wound one way. Vertex ids are below
// `vertexCount`; each vertex's outgoing edges are grouped so that lookups stay local.
bool ClosedAndConsistent(const std::vector<std::pair<int, int>>& edges, int vertexCount) {
  std::vector<int> start(vertexCount + 1, 0);
  for (const auto& [from, to] : edges) ++start[from + 1];
  for (int i = 0; i < vertexCount; ++i) start[i + 1] += start[i];
  std::vector<int> targets(edges.size());
  std::vector<int> filled(start.begin(), start.end() - 1);
  for (const auto& [from, to] : edges) targets[filled[from]++] = to;
  auto outgoing = [&](int from) {
    return std::span<const int>(targets.data() + start[from], targets.data() + start[from + 1]);
  };
  for (int from = 0; from < vertexCount; ++from) {
    const std::span<const int> out = outgoing(from);
    for (size_t a = 0; a < out.size(); ++a) {
      if (std::find(out.begin() + a + 1, out.end(), out[a]) != out.end()) return false;
    }
  }
  for (const auto& [from, to] : edges) {
    const std::span<const int> back = outgoing(to);
    if (std::find(back.begin(), back.end(), from) == back.end()) return false;
  }
  return true;
}

// The fan apex whose thinnest triangle (by area signed along the face normal) is the fattest.
// Cut faces often carry a corner lying almost on an edge, or a hair's-breadth dent; fanning from
// the right corner keeps zero-area and backwards slivers out.
int BestFanApex(const std::vector<glm::dvec3>& polygon, const glm::dvec3& normal) {
  const int count = static_cast<int>(polygon.size());
  int best = 0;
  double bestArea = -std::numeric_limits<double>::max();
  for (int apex = 0; apex < count && count > 3; ++apex) {
    const glm::dvec3& a = polygon[apex];
    double thinnest = std::numeric_limits<double>::max();
    int next = apex + 1 == count ? 0 : apex + 1;
    for (int i = 1; i + 1 < count; ++i) {
      const int after = next + 1 == count ? 0 : next + 1;
      const glm::dvec3 e1 = polygon[next] - a;
      const glm::dvec3 e2 = polygon[after] - a;
      thinnest = std::min(thinnest, glm::dot(glm::cross(e1, e2), normal));
      if (thinnest <= bestArea) break;  // this fan can no longer beat the best one
      next = after;
    }
    if (thinnest > bestArea) bestArea = thinnest, best = apex;
  }
  return best;
}

// One flat-shaded face: its own vertices (relative to the piece's centre), outward normal, uvs
// projected onto its main plane, and a fan of triangles.
void AddFace(const std::vector<double>& v, std::vector<int>& face, const glm::dvec3& centre,
             const UnitFrame& frame, const glm::vec4& color, std::vector<glm::dvec3>& corners,
             std::vector<std::pair<int, int>>& edges, MeshData& mesh) {
  const int count = static_cast<int>(face.size());
  glm::dvec3 normal = FaceNormal(v, face.data(), count);
  const double length = glm::length(normal);
  if (length < 1e-300) return;
  normal /= length;
  // Orientation is checked against the cell centre rather than trusted from the library.
  const glm::dvec3 onFace(v[3 * face[0]], v[3 * face[0] + 1], v[3 * face[0] + 2]);
  const bool reversed = glm::dot(normal, onFace - centre) < 0.0;
  if (reversed) normal = -normal;
  const int axis = std::abs(normal.x) > std::abs(normal.y)
                       ? (std::abs(normal.x) > std::abs(normal.z) ? 0 : 2)
                       : (std::abs(normal.y) > std::abs(normal.z) ? 1 : 2);
  if (reversed) std::reverse(face.begin(), face.end());
  for (int i = 0; i < count; ++i) edges.emplace_back(face[i], face[(i + 1) % count]);
  corners.clear();
  for (int k : face) corners.emplace_back(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (const glm::dvec3& u : corners) {
    // Relative to the centre, in doubles: far from the origin floats would blur small faces.
    mesh.vertices.push_back(glm::vec3((u - centre) / frame.scale));
    mesh.normals.push_back(glm::vec3(normal));
    mesh.uvs.emplace_back(u[(axis + 1) % 3] + 0.5, u[(axis + 2) % 3] + 0.5);
    mesh.colors.push_back(color);
  }
  const uint32_t apex = static_cast<uint32_t>(BestFanApex(corners, normal));
  for (int i = 1; i + 1 < count; ++i) {
    mesh.indices.insert(mesh.indices.end(),
                        {base + apex, base + (apex + i) % count, base + (apex + i + 1) % count});
  }
}

FracturePiece BuildPiece(const Cell& cell, const UnitFrame& frame, const glm::vec4& color) {
  FracturePiece piece;
  piece.centroid = frame.FromUnit(cell.centroid);
  piece.volume = static_cast<float>(cell.volume / (frame.scale * frame.scale * frame.scale));
  MeshData& mesh = piece.mesh;
  const std::vector<double>& v = cell.vertices;
  const std::vector<int> welded = WeldedVertexIds(v);
  std::vector<int> outline;
  std::vector<std::vector<int>> loops;
  for (size_t at = 0; at < cell.faces.size(); at += cell.faces[at] + 1) {
    outline.clear();
    for (int i = 0; i < cell.faces[at]; ++i) outline.push_back(welded[cell.faces[at + 1 + i]]);
    SimpleLoops(outline, loops);
  }
  size_t cornerCount = 0, triangleCount = 0;
  for (const std::vector<int>& face : loops) {
    cornerCount += face.size();
    triangleCount += face.size() - 2;
  }
  mesh.vertices.reserve(cornerCount);
  mesh.normals.reserve(cornerCount);
  mesh.uvs.reserve(cornerCount);
  mesh.colors.reserve(cornerCount);
  mesh.indices.reserve(3 * triangleCount);
  std::vector<glm::dvec3> corners;
  std::vector<std::pair<int, int>> edges;
  edges.reserve(cornerCount);
  for (std::vector<int>& face : loops) {
    if (!face.empty()) AddFace(v, face, cell.centroid, frame, color, corners, edges, mesh);
  }
  if (!ClosedAndConsistent(edges, static_cast<int>(welded.size()))) {
    // Nearly coplanar hull faces can leave voro++ faces that overlap along an edge; the exact
    // hull of the cell's corners is the same solid with clean faces.
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < v.size(); i += 3) {
      points.emplace_back((glm::dvec3(v[i], v[i + 1], v[i + 2]) - cell.centroid) / frame.scale);
    }
    MeshData clean = ConvexHullMesh(points);
    if (!clean.indices.empty()) {
      clean.colors.assign(clean.vertices.size(), color);
      clean.uvs.assign(clean.vertices.size(), glm::vec2(0.0f));
      mesh = std::move(clean);
    }
  }
  return piece;
}

// A thin box around points that span no volume, so that even a flat mesh leaves a piece.
ConvexHull PaddedBoxHull(std::span<const glm::vec3> points) {
  glm::vec3 lo = points[0], hi = points[0];
  for (const glm::vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float pad = std::max(0.01f * glm::length(hi - lo), 1e-4f);
  lo -= pad, hi += pad;
  std::vector<glm::vec3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    corners.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  }
  return ComputeConvexHull(corners);
}

}  // namespace

struct PreparedHull::State {
  UnitFrame frame;
  std::vector<glm::dvec4> planes;  // unit frame
  glm::dvec3 lo{0.0}, hi{0.0};     // the hull's bounds, unit frame
  glm::dvec3 mean{0.0};            // the mean of its corners, unit frame: a seed that always fits
  voro::voronoicell cell;          // copied (never changed) for every piece
  voro::voronoicell scratch;       // where each piece's cell is cut, its memory kept between cuts
};

PreparedHull::PreparedHull(const ConvexHull& hull) : state_(std::make_unique<State>()) {
  glm::dvec3 lo(hull.points[0]), hi(hull.points[0]);
  glm::dvec3 mean(0.0);
  for (const glm::vec3& p : hull.points) {
    lo = glm::min(lo, glm::dvec3(p)), hi = glm::max(hi, glm::dvec3(p));
    mean += glm::dvec3(p);
  }
  mean /= static_cast<double>(hull.points.size());
  UnitFrame& frame = state_->frame;
  // voro++ builds a cell around its centre, so the frame's origin must lie inside the hull: the
  // mean of the hull's corners does, the middle of a bent blade's bounding box need not.
  frame.centre = mean;
  const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  frame.scale = extent > 0.0 ? 1.0 / extent : 1.0;

  std::vector<glm::dvec4>& planes = state_->planes;
  planes.reserve(hull.planes.size());
  for (const glm::vec4& plane : hull.planes) {
    const glm::dvec3 n(plane);
    planes.emplace_back(n, (plane.w - glm::dot(n, frame.centre)) * frame.scale);
  }
  state_->lo = frame.ToUnit(lo);
  state_->hi = frame.ToUnit(hi);
  state_->mean = frame.ToUnit(mean);
  InitHullCell(planes, state_->cell);
}

PreparedHull::~PreparedHull() = default;

std::vector<FracturePiece> FracturePrepared(const PreparedHull& hull,
                                            const FractureSettings& settings,
                                            const Random01& random) {
  PreparedHull::State& state = hull.Get();
  std::vector<glm::dvec3> seeds =
      DrawSeeds(state.planes, state.lo, state.hi, state.mean, settings, state.frame, random);
  const int passes = settings.relaxIterations;
  std::vector<Cell> cells = ComputeCells(state.cell, state.scratch, seeds, passes == 0);
  for (int pass = 0; pass < passes && !cells.empty(); ++pass) {
    seeds.clear();
    for (const Cell& cell : cells) seeds.push_back(cell.centroid);
    cells = ComputeCells(state.cell, state.scratch, seeds, pass + 1 == passes);
  }

  std::vector<FracturePiece> pieces;
  pieces.reserve(cells.size());
  for (const Cell& cell : cells) pieces.push_back(BuildPiece(cell, state.frame, settings.color));
  return pieces;
}

std::vector<FracturePiece> FractureHull(const ConvexHull& hull, const FractureSettings& settings,
                                        const Random01& random) {
  if (!hull.IsSolid()) return {};
  return FracturePrepared(PreparedHull(hull), settings, random);
}

std::vector<FracturePiece> FractureConvex(std::span<const glm::vec3> points,
                                          const FractureSettings& settings,
                                          const Random01& random) {
  if (points.empty()) return {};
  const ConvexHull hull = ComputeConvexHull(points, settings.hull);
  if (hull.IsSolid()) return FractureHull(hull, settings, random);
  FractureSettings single = settings;
  single.pieceCount = 1;
  single.seedRadius = 0.0f;
  return FractureHull(PaddedBoxHull(points), single, random);
}

}  // namespace ink
