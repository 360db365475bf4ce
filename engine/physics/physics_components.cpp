/*
 * Ties each physics component class to the string that content knows it by, so a class can be
 * renamed freely while a changed string breaks content that uses it.
 */
#include "engine/physics/physics_components.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/joints.hpp"
#include "engine/physics/ragdoll_component.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<RigidBody>("RigidBody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<HingeJoint>("HingeJoint");
  registry.Add<CharacterJoint>("CharacterJoint");
  // The operations chain on what Add returns, so they belong to Ragdoll alone.
  registry.Add<Ragdoll>("Ragdoll")
      .Operation("GoLimp", &Ragdoll::GoLimp)
      .Operation("GoAnimated", &Ragdoll::GoAnimated);
}

}  // namespace ink
