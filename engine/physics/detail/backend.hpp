// The Bullet side of a PhysicsWorld, for the physics facility's own sources (bodies, joints);
// the public header keeps it out of the game's sight.
#pragma once

#include "engine/physics/detail/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace ink::physics_detail {

struct BackendAccess {
  static World& Of(PhysicsWorld& world) { return *world.world_; }
};

inline World& Backend(PhysicsWorld& world) {
  return BackendAccess::Of(world);
}

}  // namespace ink::physics_detail
