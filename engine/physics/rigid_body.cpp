/*
 * Passes velocity, force, mass and sleep calls on to the physics backend, for a body that may not
 * exist yet. Enabling asks the engine's physics world to add the component; disabling or
 * destroying it asks for removal. This code only reads world_ and body_, and it tests body_ before
 * every backend call. Without a body, velocities wait in the pending fields, forces are dropped,
 * and the mass and kinematic setters change just their public field.
 */
#include "engine/physics/rigid_body.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/detail/backend.hpp"
#include "engine/physics/physics_world.hpp"

namespace ink {
namespace {

physics_detail::ForceKind Kind(ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      return physics_detail::ForceKind::Force;
    case ForceMode::Impulse:
      return physics_detail::ForceKind::Impulse;
    case ForceMode::VelocityChange:
      return physics_detail::ForceKind::VelocityChange;
    case ForceMode::Acceleration:
      return physics_detail::ForceKind::Acceleration;
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a mode is added but not mapped.
  return physics_detail::ForceKind::Force;
}

}  // namespace

// The world was handed a raw pointer to this component, so it must be told before the memory goes.
RigidBody::~RigidBody() {
  if (world_ != nullptr) world_->RemoveBody(this);
}

void RigidBody::VisitFields(FieldVisitor& v) {
  v("mass", mass, Range::Positive(1e6));
  v("useGravity", useGravity);
  v("isKinematic", isKinematic);
  v("maxAngularVelocity", maxAngularVelocity, Range{0, 1e6});
  v("drag", drag, Range{0, 1e6});
  v("angularDrag", angularDrag, Range{0, 1e6});
  // The freeze flags are bits 1 to 6: position adds up to 14 and rotation to 112, so kFreezeAll is
  // 126 and fits.
  v("constraints", constraints, Range{0, 127});
  v("collisionDetection", collisionDetection);
}

void RigidBody::OnEnable() {
  PhysicsWorld::Of(GetEngine()).AddBody(this);
}

void RigidBody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(this);
}

glm::vec3 RigidBody::Velocity() const {
  return body_ != nullptr ? physics_detail::Backend(*world_).Velocity(body_) : pendingVelocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  if (body_ != nullptr)
    physics_detail::Backend(*world_).SetVelocity(body_, v);
  else
    pendingVelocity_ = v;
}

glm::vec3 RigidBody::AngularVelocity() const {
  return body_ != nullptr ? physics_detail::Backend(*world_).AngularVelocity(body_)
                          : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  if (body_ != nullptr)
    physics_detail::Backend(*world_).SetAngularVelocity(body_, w);
  else
    pendingAngularVelocity_ = w;
}

// Without a body this is the object's position, which can differ from the real centre when
// colliders sit off it.
glm::vec3 RigidBody::WorldCenterOfMass() const {
  return body_ != nullptr ? physics_detail::Backend(*world_).WorldCentreOfMass(body_)
                          : GetGameObject().Position();
}

// Not queued when there is no body: an impulse given then is lost, while SetVelocity would be
// remembered.
void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (body_ != nullptr) physics_detail::Backend(*world_).AddForce(body_, force, Kind(mode));
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  if (body_ != nullptr)
    physics_detail::Backend(*world_).AddForceAtPosition(body_, force, worldPoint, Kind(mode));
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (body_ != nullptr) physics_detail::Backend(*world_).AddTorque(body_, torque, Kind(mode));
}

void RigidBody::AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (body_ != nullptr)
    physics_detail::Backend(*world_).AddExplosion(body_, strength, centre, radius, upwardsModifier,
                                                  Kind(mode));
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Compares with what the backend was last told, not with the field. If isKinematic was set to
  // true directly, SetKinematic(true) still finds appliedKinematic_ false and applies it at once.
  if (body_ == nullptr || appliedKinematic_ == kinematic) return;
  physics_detail::Backend(*world_).SetKinematic(body_, kinematic);
  appliedKinematic_ = kinematic;
}

void RigidBody::SetMass(float newMass) {
  mass = newMass;
  if (body_ == nullptr) return;
  physics_detail::Backend(*world_).SetMass(body_, newMass);
  appliedMass_ = newMass;
}

void RigidBody::Sleep() {
  if (body_ != nullptr) physics_detail::Backend(*world_).Sleep(body_);
}

void RigidBody::WakeUp() {
  if (body_ != nullptr) physics_detail::Backend(*world_).WakeUp(body_);
}

// False also when there is no body, so it does not prove that one is awake.
bool RigidBody::IsSleeping() const {
  return body_ != nullptr && physics_detail::Backend(*world_).IsSleeping(body_);
}

}  // namespace ink
