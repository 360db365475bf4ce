#pragma once
// The collider shapes: box, sphere, capsule and convex mesh.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/physics/collider.hpp"

namespace ink {

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void VisitFields(FieldVisitor& v) override;
  ShapeParams Params() const override;

 private:
  void Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                glm::vec3& centre) const override;
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;

  void VisitFields(FieldVisitor& v) override;
  ShapeParams Params() const override;

 private:
  void Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                glm::vec3& centre) const override;
};

class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 = x, 1 = y, 2 = z

  void VisitFields(FieldVisitor& v) override;
  ShapeParams Params() const override;

 private:
  void Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                glm::vec3& centre) const override;
};

// The convex hull of a mesh's points (in the object's local space). Points that span no volume
// get a thin box around them and a warning naming the object.
class MeshCollider : public Collider {
 public:
  bool convex = true;  // always treated as convex: the physics world has no concave meshes

  void SetPoints(std::vector<glm::vec3> points);
  // A hull worked out already (a weapon's): its vertices and its face planes (unit outward normal
  // xyz, offset w; inside where dot(n, x) <= w). The shape is made from them as they are.
  void SetHull(std::vector<glm::vec3> vertices, std::vector<glm::vec4> planes);
  const std::vector<glm::vec3>& Points() const { return points_; }
  const std::vector<glm::vec4>& Planes() const { return planes_; }  // empty: plain points

  void VisitFields(FieldVisitor& v) override;
  ShapeParams Params() const override;
  void OnFlatShape() override;

 private:
  void Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                glm::vec3& centre) const override;
  std::vector<glm::vec3> points_;
  std::vector<glm::vec4> planes_;
  unsigned pointsVersion_ = 0;
};

}  // namespace ink
