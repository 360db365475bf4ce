#pragma once
// Names content uses for the physics components.

namespace ink {

class ComponentRegistry;

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, HingeJoint,
// CharacterJoint and Ragdoll (with its operations GoLimp and GoAnimated) under their class names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace ink
