#pragma once
// What contact hooks and queries report, and the global physics settings.

#include <glm/vec3.hpp>
#include <vector>

namespace ink {

class Collider;
class RigidBody;
class GameObject;

// How AddForce / AddTorque values are read.
enum class ForceMode {
  Force,           // continuous, over the next step, in mass units
  Impulse,         // at once, in mass units
  VelocityChange,  // at once, ignoring mass
  Acceleration,    // continuous, over the next step, ignoring mass
};

struct ContactPoint {
  glm::vec3 point{0.0f};    // on the other collider's surface
  glm::vec3 normal{0.0f};   // from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Passed to OnCollisionEnter: everything is about the OTHER side of the contact.
struct Collision {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // nullptr for a static collider
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
  // The other side's velocity minus this side's, as they were when the step began.
  glm::vec3 relativeVelocity{0.0f};
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// Global settings of the physics world (PhysicsWorld::settings).
struct Physics {
  bool queriesHitTriggers = true;  // rays and overlaps see trigger colliders
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace ink
