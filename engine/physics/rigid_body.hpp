#pragma once
// A simulated body. Its colliders are those on its object and on children without a body of
// their own. A dynamic body moves its object; a kinematic body follows its object (also when a
// parent moves it) and pushes dynamic bodies out of the way.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/physics/collision.hpp"

namespace ink {

class PhysicsWorld;
class Collider;
namespace physics_detail {
struct Body;
}

enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class CollisionDetectionMode { Discrete, Continuous };
INK_ENUM_NAMES(CollisionDetectionMode, "Discrete", "Continuous")

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  // Scene fields; changes made directly take effect at the next physics step.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7.0f;  // radians per second
  float drag = 0.0f;                // linear damping
  float angularDrag = 0.05f;
  int constraints = kFreezeNone;  // RigidbodyConstraints bits, world axes
  CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  // Centre of mass in world space.
  glm::vec3 WorldCenterOfMass() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre` (taken `upwardsModifier` lower for the direction, so blasts lift),
  // falling off linearly with the distance to the centre of mass, to nothing at `radius`
  // (0: no fall-off). Wakes the body when it reaches it.
  void AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void SetKinematic(bool kinematic);
  void SetMass(float newMass);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class Joint;
  PhysicsWorld* world_ = nullptr;
  physics_detail::Body* body_ = nullptr;
  // What the Bullet body was last told, to notice direct field changes.
  float appliedMass_ = 1.0f;
  bool appliedGravity_ = true;
  bool appliedKinematic_ = false;
  float appliedMaxAngular_ = 7.0f;
  float appliedDrag_ = 0.0f, appliedAngularDrag_ = 0.05f;
  int appliedConstraints_ = kFreezeNone;
  CollisionDetectionMode appliedDetection_ = CollisionDetectionMode::Discrete;
  int appliedLayer_ = 0;
  std::uint64_t seenVersion_ = 0;     // the object's transform version after our last sync
  std::uint64_t writtenVersion_ = 0;  // ... right after we moved the object ourselves
  // Velocities set before the body exists (inactive object) wait here.
  glm::vec3 pendingVelocity_{0.0f}, pendingAngularVelocity_{0.0f};
};

}  // namespace ink
