#include "src/gun/player_rotation.hpp"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "src/enemies/follow_player.hpp"

namespace ink::game {

void PlayerRotation::VisitFields(FieldVisitor& v) {
  v("HowmuchForward", HowmuchForward, Range{-1e4, 1e4});
  v("turnSpeed", turnSpeed, Range{0, 1e6});
  v("Radius", Radius, Range{0, 1e4});
  v("viewAngle", viewAngle, Range{0, 360});
  v("WhatToFollow", WhatToFollow);
}

GameObject* PlayerRotation::FindTarget() const {
  const GameObject& self = GetGameObject();
  const glm::vec3 position = self.Position();
  const glm::vec3 forward = self.Forward();
  const glm::vec3 centre = position + forward * HowmuchForward;
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Collider* collider : PhysicsWorld::Of(GetEngine()).OverlapSphere(centre, Radius)) {
    GameObject& candidate = collider->GetGameObject();
    // The dead lie a while before they go; the gun's kills would keep it aiming at them.
    const FollowPlayer* enemy = candidate.GetComponent<FollowPlayer>();
    if (!enemy || enemy->hit()) continue;
    const glm::vec3 toCandidate = candidate.Position() - position;
    if (Angle(forward, toCandidate) >= viewAngle * 0.5f - kConeEdgeDegrees) continue;
    const float distance = glm::length(toCandidate);
    if (distance < bestDistance) {
      best = &candidate;
      bestDistance = distance;
    }
  }
  return best;
}

void PlayerRotation::FixedUpdate() {
  GameObject* target = FindTarget();
  WhatToFollow = target;
  const float dt = Time().fixedDeltaTime;
  const float step = turnSpeed * dt;
  GameObject& self = GetGameObject();
  if (!target) {
    self.SetRotation(RotateTowards(self.Rotation(), glm::quat(1, 0, 0, 0), step));
    return;
  }
  const glm::vec3 position = self.Position();
  const glm::vec3 targetPosition = target->Position();
  const glm::vec3 flat(targetPosition.x - position.x, 0.0f, targetPosition.z - position.z);
  // Straight above or below: no way to face it on the ground, so keep the current heading.
  if (glm::dot(flat, flat) < 1e-12f) return;
  // The fraction is step × dt, as the turner has always done: slower than turnSpeed suggests.
  self.SetRotation(Slerp(self.Rotation(), LookRotation(flat), step * dt));
}

}  // namespace ink::game
