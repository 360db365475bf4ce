/*
 * Turns each collider's fields into a shape description for the physics world. Describe() applies
 * the object's scale to the dimensions and returns the centre separately, while Params() packs the
 * unscaled inputs into eight floats whose change triggers a rebuild. A field that affects the
 * shape therefore has to appear in both.
 */
#include "engine/physics/colliders.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/detail/world.hpp"

namespace ink {
namespace {

// Works on absolute values so that mirroring does not matter: (-3, 1, 2) gives 3, not 2.
float Largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v("center", center, Range{-1e5, 1e5});
  v("size", size, Range{0, 1e5});
}

void BoxCollider::Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                           glm::vec3& centre) const {
  shape.kind = physics_detail::ShapeDesc::Kind::Box;
  // A negative scale still yields positive extents: size 2 at scale -3 gives a half extent of 3.
  shape.halfExtents = glm::abs(size * scale) * 0.5f;
  centre = center * scale;
}

Collider::ShapeParams BoxCollider::Params() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0.0f, 0.0f};
}

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v("center", center, Range{-1e5, 1e5});
  v("radius", radius, Range{0, 1e4});
}

void SphereCollider::Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                              glm::vec3& centre) const {
  shape.kind = physics_detail::ShapeDesc::Kind::Sphere;
  shape.radius = std::abs(radius) * Largest(scale);  // a sphere stays round: the largest scale
  centre = center * scale;
}

Collider::ShapeParams SphereCollider::Params() const {
  return {center.x, center.y, center.z, radius, 0.0f, 0.0f, 0.0f, 0.0f};
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v("center", center, Range{-1e5, 1e5});
  v("radius", radius, Range{0, 1e4});
  v("height", height, Range{0, 1e4});
  v("direction", direction, Range{0, 2});
}

void CapsuleCollider::Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                               glm::vec3& centre) const {
  // The Range above limits visited values only; code can set direction freely, and it indexes a
  // vector below.
  const int axis = std::clamp(direction, 0, 2);
  glm::vec3 across = glm::abs(scale);
  // Leaves just the two scales across the axis. With direction 1 and scale (2, 5, 3), the radius
  // grows by 3 and the height by 5.
  across[axis] = 0.0f;
  shape.kind = physics_detail::ShapeDesc::Kind::Capsule;
  shape.axis = axis;
  shape.radius = std::abs(radius) * Largest(across);
  shape.height = std::abs(height * scale[axis]);
  centre = center * scale;
}

Collider::ShapeParams CapsuleCollider::Params() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0.0f, 0.0f};
}

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  // The old planes belong to the previous points, and Describe() would pass them on with the new
  // ones.
  planes_.clear();
  // Params() carries this counter in place of the points, so the increment is what makes a
  // replacement noticeable.
  ++pointsVersion_;
}

void MeshCollider::SetHull(std::vector<glm::vec3> vertices, std::vector<glm::vec4> planes) {
  points_ = std::move(vertices);
  planes_ = std::move(planes);
  ++pointsVersion_;
}

// The points are a scene field so that copies of a generated weapon keep their shape.
void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v("convex", convex);
  v("points", points_, Range{-1e5, 1e5});
  v("planes", planes_, Range{-1e5, 1e5});
}

void MeshCollider::Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                            glm::vec3& centre) const {
  shape.kind = physics_detail::ShapeDesc::Kind::Hull;
  shape.points.resize(points_.size());
  std::transform(points_.begin(), points_.end(), shape.points.begin(),
                 [&](const glm::vec3& p) { return p * scale; });
  shape.planes.clear();
  // A plane n.x = w of the unscaled hull is (n / scale).x' = w after scaling; a flattening scale
  // leaves plain points, which the flat-hull fallback handles.
  if (!planes_.empty() && glm::all(glm::greaterThan(glm::abs(scale), glm::vec3(1e-6f)))) {
    shape.planes.reserve(planes_.size());
    for (const glm::vec4& plane : planes_) {
      // Dividing by the scale changes the normal's length, so normal and offset are both divided
      // by it to keep the plane in unit form. The plane (1, 0, 0, 1) at scale 2 gives a normal of
      // length 0.5 and ends as (1, 0, 0, 2).
      const glm::vec3 normal = glm::vec3(plane) / scale;
      const float length = glm::length(normal);
      shape.planes.emplace_back(normal / length, plane.w / length);
    }
  }
  // The scaled points are already relative to the object's origin, so there is no offset to add.
  centre = glm::vec3(0.0f);
}

Collider::ShapeParams MeshCollider::Params() const {
  return {static_cast<float>(pointsVersion_), convex ? 1.0f : 0.0f, 0, 0, 0, 0, 0, 0};
}

void MeshCollider::OnFlatShape() {
  Log& log = GetGameObject().GetScene() ? GetEngine().GetLog() : Log::Process();
  log.Warning("MeshCollider on \"{}\": its {} points span no volume; using a thin box around them",
              GetGameObject().Name(), points_.size());
}

}  // namespace ink
