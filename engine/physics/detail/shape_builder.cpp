#include "engine/physics/detail/shape_builder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <numbers>

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btConvexHullComputer.h>

namespace ink::physics_detail {
namespace {

constexpr float kDefaultMargin = 0.04f;
constexpr float kFlatThickness = 0.01f;  // half thickness of the box that stands in for a flat hull
constexpr float kMinExtent = 1e-4f;

// A plane through the points: the first point, the one farthest from it, then the one farthest
// from that line. Returns false when the points are all on one line (or one point).
bool FitPlane(const std::vector<glm::vec3>& pts, glm::vec3& origin, glm::vec3& u, glm::vec3& v,
              glm::vec3& n) {
  origin = pts.front();
  float best = 0.0f;
  glm::vec3 far = origin;
  for (const auto& p : pts) {
    const float d = glm::dot(p - origin, p - origin);
    if (d > best) best = d, far = p;
  }
  if (best < kMinExtent * kMinExtent) return false;
  u = glm::normalize(far - origin);
  best = 0.0f;
  glm::vec3 side{0.0f};
  for (const auto& p : pts) {
    const glm::vec3 off = (p - origin) - u * glm::dot(p - origin, u);
    const float d = glm::dot(off, off);
    if (d > best) best = d, side = off;
  }
  if (best < kMinExtent * kMinExtent) return false;
  v = glm::normalize(side);
  n = glm::cross(u, v);
  return true;
}

bool SpansVolume(const std::vector<glm::vec3>& pts, float tolerance) {
  if (pts.size() < 4) return false;
  glm::vec3 o, u, v, n;
  if (!FitPlane(pts, o, u, v, n)) return false;
  return std::any_of(pts.begin(), pts.end(),
                     [&](const glm::vec3& p) { return std::abs(glm::dot(p - o, n)) > tolerance; });
}

// A thin box in the frame of the points' plane (or line), around all of them.
BuiltShape FlatBox(const std::vector<glm::vec3>& pts) {
  glm::vec3 o{0.0f}, u{1, 0, 0}, v{0, 1, 0}, n{0, 0, 1};
  if (!pts.empty() && !FitPlane(pts, o, u, v, n)) {
    o = pts.front();
    glm::vec3 far = o;
    for (const auto& p : pts)
      if (glm::dot(p - o, p - o) > glm::dot(far - o, far - o)) far = p;
    if (glm::dot(far - o, far - o) > kMinExtent * kMinExtent) {
      u = glm::normalize(far - o);
      const glm::vec3 helper = std::abs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
      v = glm::normalize(glm::cross(u, helper));
      n = glm::cross(u, v);
    }
  }
  glm::vec3 lo{1e30f}, hi{-1e30f};
  for (const auto& p : pts) {
    const glm::vec3 q{glm::dot(p - o, u), glm::dot(p - o, v), glm::dot(p - o, n)};
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  if (pts.empty()) lo = hi = glm::vec3(0.0f);
  const glm::vec3 half = glm::max((hi - lo) * 0.5f, glm::vec3(kFlatThickness));
  const glm::vec3 mid = (hi + lo) * 0.5f;
  const btMatrix3x3 basis(u.x, v.x, n.x, u.y, v.y, n.y, u.z, v.z, n.z);
  BuiltShape out;
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(std::min(kDefaultMargin, kFlatThickness));
  out.shape = std::move(box);
  out.offset = btTransform(basis, ToBt(o + u * mid.x + v * mid.y + n * mid.z));
  out.volume = 8.0f * half.x * half.y * half.z;
  out.flat = true;
  return out;
}

// Bullet's own sample directions for simplifying hulls: 42, spread evenly over the sphere.
struct SampleDirections : btShapeHull {
  static constexpr int kCount = 42;
  static const btVector3* Get() { return getUnitSpherePoints(0); }
};

// The support points in a few dozen directions: a subset of the points, at most 42. Each is a
// corner of the hull, so the hull of these is the simplified hull; it need not be built here.
std::vector<btVector3> Reduce(const std::vector<btVector3>& pts) {
  const btVector3* directions = SampleDirections::Get();
  std::vector<btVector3> out;
  out.reserve(SampleDirections::kCount);
  for (int d = 0; d < SampleDirections::kCount; ++d) {
    btScalar farthest = 0;
    const long index = directions[d].maxDot(pts.data(), static_cast<long>(pts.size()), farthest);
    const btVector3& p = pts[static_cast<size_t>(index)];
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return out.size() < 4 ? pts : out;
}

// Point clouds of this many points or more are first reduced to their support points.
constexpr size_t kSmallHull = 64;

// The hull of `points` as vertices and outward face planes (unit normal, offset), or false when
// they span no volume.
bool HullWithPlanes(const std::vector<btVector3>& points, std::vector<glm::vec3>& vertices,
                    std::vector<glm::vec4>& planes) {
  btConvexHullComputer computer;
  if (points.size() < 4 ||
      computer.compute(&points.front().x(), sizeof(btVector3), static_cast<int>(points.size()),
                       0.0f, 0.0f) < 0 ||
      computer.faces.size() < 4)
    return false;
  btVector3 inside(0, 0, 0);
  for (int v = 0; v < computer.vertices.size(); ++v) {
    inside += computer.vertices[v];
    vertices.push_back(ToGlm(computer.vertices[v]));
  }
  inside /= static_cast<btScalar>(computer.vertices.size());
  for (int f = 0; f < computer.faces.size(); ++f) {
    // Newell's normal: robust for faces with many, nearly collinear, corners.
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    const btConvexHullComputer::Edge* edge = first;
    btVector3 normal(0, 0, 0);
    btVector3 sum(0, 0, 0);
    int corners = 0;
    do {
      const btVector3& a = computer.vertices[edge->getSourceVertex()];
      normal += a.cross(computer.vertices[edge->getTargetVertex()]);
      sum += a;
      ++corners;
      edge = edge->getNextEdgeOfFace();
    } while (edge != first && corners <= computer.vertices.size());
    if (normal.length2() <= SIMD_EPSILON) continue;
    normal.normalize();
    const btVector3 onFace = sum / static_cast<btScalar>(corners);
    if (normal.dot(onFace - inside) < 0) normal = -normal;
    planes.emplace_back(ToGlm(normal), normal.dot(onFace));
  }
  return planes.size() >= 4;
}

// How far (in margins) to move a hull vertex so that every face through it moves in by one: the
// exact inset where three faces meet, a least-squares one pushed out to clear each face where
// more do. Vertices with fewer than three faces found (next to a dropped sliver) are pulled
// towards the centre instead, like the small hulls below.
glm::dvec3 InsetDirection(const glm::vec3& p, const std::vector<glm::vec4>& planes, float tolerance,
                          const glm::vec3& centre) {
  glm::dmat3 normalSum(0.0);
  glm::dvec3 sum(0.0);
  int faces = 0;
  for (const glm::vec4& plane : planes) {
    const glm::dvec3 n(plane);
    if (std::abs(glm::dot(n, glm::dvec3(p)) - plane.w) > tolerance) continue;
    normalSum += glm::outerProduct(n, n);
    sum += n;
    ++faces;
  }
  const glm::dvec3 towardsCentre = glm::dvec3(p - centre);
  const double distance = glm::length(towardsCentre);
  const glm::dvec3 fallback = distance > 0.0 ? towardsCentre / distance : glm::dvec3(0.0);
  if (faces < 3 || std::abs(glm::determinant(normalSum)) < 1e-9) return fallback;
  glm::dvec3 d = glm::inverse(normalSum) * sum;
  double least = std::numeric_limits<double>::max();
  for (const glm::vec4& plane : planes) {
    const glm::dvec3 n(plane);
    if (std::abs(glm::dot(n, glm::dvec3(p)) - plane.w) <= tolerance)
      least = std::min(least, glm::dot(n, d));
  }
  if (least <= 1e-3) return fallback;
  return least < 1.0 ? d / least : d;
}

// A hull worked out by the caller: its vertices, each moved in by the margin (at most halfway to
// the centre, so sharp tips do not turn inside out), and the margin around them.
BuiltShape GivenHull(const std::vector<glm::vec3>& pts, const std::vector<glm::vec4>& planes,
                     const glm::vec3& lo, const glm::vec3& hi, float margin) {
  const glm::vec3 centre = (lo + hi) * 0.5f;
  const float tolerance = 1e-4f * glm::length(hi - lo);
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& p : pts) {
    glm::dvec3 shift = static_cast<double>(margin) * InsetDirection(p, planes, tolerance, centre);
    const double room = 0.5 * glm::length(glm::dvec3(p - centre));
    const double length = glm::length(shift);
    if (length > room) shift *= room / length;
    hull->addPoint(ToBt(p - centre - glm::vec3(shift)), false);
  }
  hull->setMargin(margin);
  hull->recalcLocalAabb();
  BuiltShape out;
  out.shape = std::move(hull);
  out.offset = btTransform(btMatrix3x3::getIdentity(), ToBt(centre));
  const glm::vec3 extent = hi - lo;
  out.volume = extent.x * extent.y * extent.z;
  return out;
}

BuiltShape Hull(const std::vector<glm::vec3>& pts, const std::vector<glm::vec4>& planes) {
  glm::vec3 lo{1e30f}, hi{-1e30f};
  for (const auto& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const glm::vec3 extent = hi - lo;
  const float smallest = std::min({extent.x, extent.y, extent.z});
  if (!SpansVolume(pts, std::max(kMinExtent, 1e-3f * std::max({extent.x, extent.y, extent.z}))))
    return FlatBox(pts);

  const float wanted = std::min(kDefaultMargin, 0.25f * smallest);
  if (planes.size() >= 4) return GivenHull(pts, planes, lo, hi, wanted);

  if (pts.size() >= kSmallHull) {
    // Large clouds (the big pieces of a broken weapon): their support points, whose faces Bullet's
    // hull computer finds, then the exact inset of a hull worked out beforehand.
    std::vector<btVector3> cloud;
    cloud.reserve(pts.size());
    for (const auto& p : pts) cloud.push_back(ToBt(p));
    std::vector<glm::vec3> corners;
    std::vector<glm::vec4> faces;
    if (HullWithPlanes(Reduce(cloud), corners, faces))
      return GivenHull(corners, faces, lo, hi, wanted);
  }

  // Small hulls (fracture pieces, a few boxes' worth of corners): each corner is pulled in by the
  // margin along its direction from the centre. Cheaper than the exact inset by an order of
  // magnitude, and within a margin of it. The hull is centred on its bounding box so a lone hull
  // needs no compound around it.
  const glm::vec3 centre = (lo + hi) * 0.5f;
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& point : pts) {
    const btVector3 p = ToBt(point - centre);
    const btScalar len = p.length();
    hull->addPoint(len > wanted * 2 ? p * ((len - wanted) / len) : p, false);
  }
  hull->setMargin(wanted);
  hull->recalcLocalAabb();
  BuiltShape out;
  out.shape = std::move(hull);
  out.offset = btTransform(btMatrix3x3::getIdentity(), ToBt(centre));
  out.volume = extent.x * extent.y * extent.z;  // good enough to weigh a compound's centre
  return out;
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc) {
  BuiltShape out;
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      const glm::vec3 half = glm::max(glm::abs(desc.halfExtents), glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The box keeps its size; the margin must not exceed its thinnest half extent.
      box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
      out.shape = std::move(box);
      out.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      const float r = std::max(std::abs(desc.radius), kMinExtent);
      out.shape = std::make_unique<btSphereShape>(r);
      out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      const float r = std::max(std::abs(desc.radius), kMinExtent);
      // Like the usual engines: a height below the diameter leaves a sphere.
      const float cylinder = std::max(std::abs(desc.height) - 2.0f * r, 0.0f);
      if (desc.axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (desc.axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      out.volume = std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3.0f * r);
      break;
    }
    case ShapeDesc::Kind::Hull:
      return Hull(desc.points, desc.planes);
  }
  return out;
}

}  // namespace ink::physics_detail
