#pragma once
// Colliders: the shapes of scene objects. A collider belongs to the nearest enabled RigidBody on
// its object or above it (as part of that body's compound shape), or else is static. Disabled
// colliders (SetEnabled(false)) take no part in anything.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace ink {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct Part;
struct ShapeDesc;
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  // The body this collider moves with, or nullptr when it is static.
  RigidBody* AttachedRigidbody() const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The numbers the shape is built from; a change rebuilds it.
  using ShapeParams = std::array<float, 8>;
  virtual ShapeParams Params() const = 0;
  // Called when the points given span no volume and a thin box stands in for them.
  virtual void OnFlatShape() {}

 private:
  friend class PhysicsWorld;
  // The shape at the object's world scale, and where its centre sits in the object's unscaled
  // frame (each shape's own; only the physics world asks).
  virtual void Describe(const glm::vec3& scale, physics_detail::ShapeDesc& shape,
                        glm::vec3& centre) const = 0;

  PhysicsWorld* world_ = nullptr;
  physics_detail::Part* part_ = nullptr;
  RigidBody* body_ = nullptr;         // the body it is attached to (as a solid or riding trigger)
  GameObject* parentSeen_ = nullptr;  // to notice re-parenting
  bool queued_ = false;               // waits in the world's list of colliders to place
  glm::vec3 builtCentre_{0.0f};
  ShapeParams builtParams_{};
  bool builtTrigger_ = false;
  glm::vec3 builtScale_{1.0f};
  std::uint64_t seenVersion_ = 0;
};

}  // namespace ink
