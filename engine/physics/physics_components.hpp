#pragma once
// Names content uses for the physics components.

namespace ink {

class ComponentRegistry;

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, HingeJoint
// and CharacterJoint under their class names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace ink
