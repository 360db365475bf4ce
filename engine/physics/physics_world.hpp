#pragma once
// The physics world: one per engine (kept across scene loads, so objects kept across loads
// collide with the scene's). Each physics step it moves kinematic bodies to their objects,
// steps the simulation, moves objects of dynamic bodies, then calls OnCollisionEnter and
// OnTriggerEnter on both sides of every contact that began in the step.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/core/system.hpp"
#include "engine/physics/collision.hpp"

namespace ink {

class Engine;
class Collider;
class RigidBody;
class Joint;
namespace physics_detail {
class World;
struct BackendAccess;
}  // namespace physics_detail

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The engine's physics world (made on first use).
  static PhysicsWorld& Of(Engine& engine);

  // Global settings; read at every step and query.
  Physics settings;

  // Layer collision matrix (all pairs collide at first).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Sets the whole row of `layer` (and the matching column).
  void SetLayerCollisionMask(int layer, LayerMask collidesWith);

  // Nearest collider on a layer in `mask` along the ray; a ray starting inside a shape does not
  // hit that shape.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               LayerMask mask, RaycastHit& hit);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = 1e4f, LayerMask mask = LayerMask::All()) {
    return Raycast(origin, direction, maxDistance, mask, hit);
  }
  // Colliders on layers in `mask` touching the sphere, in creation order of the colliders.
  std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                       LayerMask mask = LayerMask::All());

  // One simulation step, then the contacts that began in it (the engine runs it in the
  // physics-step phase).
  void FixedStep(float dt);
  void Run(Phase, float dt) override { FixedStep(dt); }

  // --- called by the physics components ---
  void AddBody(RigidBody* rb);
  void RemoveBody(RigidBody* rb);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddJoint(Joint* joint);
  void RemoveJoint(Joint* joint);
  Engine& GetEngine() const { return engine_; }

 private:
  friend struct physics_detail::BackendAccess;
  void ApplySettings();
  void Resolve();
  void Queue(Collider* collider);
  void QueueBelow(GameObject& object);
  void AdoptColliders(RigidBody* body);
  bool NeedsPlacing(const Collider& collider) const;
  void SyncCollider(Collider* collider);
  void PlaceCollider(Collider* collider);
  void SyncBody(RigidBody* rb);
  void WriteBack();
  void Dispatch();

  Engine& engine_;
  std::unique_ptr<physics_detail::World> world_;
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::vector<Collider*> pending_;  // to place (or place again) at the next Resolve
  struct Move {
    int depth;
    RigidBody* body;
  };
  std::vector<Move> moves_;  // reused by WriteBack
  glm::vec3 appliedGravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace ink
