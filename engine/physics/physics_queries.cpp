// Ray casts, sphere overlaps, gravity and the layer collision matrix.
#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

void PhysicsWorld::ApplySettings() {
  // Gravity is passed on only when it differs from the last value applied, the trigger flag at
  // each call. Raycast and OverlapSphere call this first, so edited settings count without waiting
  // for a step.
  if (settings.gravity != appliedGravity_) {
    world_->SetGravity(settings.gravity);
    appliedGravity_ = settings.gravity;
  }
  world_->SetQueriesHitTriggers(settings.queriesHitTriggers);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  world_->SetLayerCollision(layerA, layerB, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !world_->LayersCollide(layerA, layerB);
}

// Replaces the layer's setting against every layer: those absent from the mask are switched off,
// not left as they were.
void PhysicsWorld::SetLayerCollisionMask(int layer, LayerMask collidesWith) {
  for (int other = 0; other < LayerTable::kCount; ++other)
    world_->SetLayerCollision(layer, other, collidesWith.Contains(other));
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit& hit) {
  const float length = glm::length(direction);
  // The negated comparison also turns away a NaN distance. Whenever false is returned, hit is left
  // untouched.
  if (length < 1e-8f || !(maxDistance > 0.0f)) return false;
  ApplySettings();
  Resolve();
  // Also caps an infinite maxDistance: infinity times a zero direction component would give a NaN
  // end point.
  const float reach = std::min(maxDistance, 1e5f);
  // The direction need not be of unit length: (0, 0, 2) with a reach of 10 ends 10 units away, not
  // 20.
  const auto found = world_->Raycast(origin, origin + direction / length * reach, mask.value);
  if (!found) return false;
  auto* collider = static_cast<Collider*>(found->part->owner);
  hit.collider = collider;
  hit.rigidbody = collider->AttachedRigidbody();
  hit.gameObject = &collider->GetGameObject();
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  return true;
}

// The backend has already dropped repeated parts; here each one is replaced by its owner, which
// the unchecked cast requires to be a Collider.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                   LayerMask mask) {
  ApplySettings();
  Resolve();
  std::vector<Collider*> out;
  for (physics_detail::Part* part : world_->OverlapSphere(centre, radius, mask.value))
    out.push_back(static_cast<Collider*>(part->owner));
  // Creation order of the collider components: stable across runs and broadphase states.
  std::sort(out.begin(), out.end(),
            [](const Collider* x, const Collider* y) { return x->InstanceId() < y->InstanceId(); });
  return out;
}

}  // namespace ink
