/*
 * Ties a collider's enabled lifetime to the physics world and finds the body it moves with.
 * Enabling adds it to the world; disabling or destruction takes it out again through world_.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

Collider::~Collider() {
  if (world_ != nullptr) world_->RemoveCollider(this);
}

RigidBody* Collider::AttachedRigidbody() const {
  for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* body = dynamic_cast<RigidBody*>(component.get());
      // A component whose body_ is null is passed over, and the search continues upward.
      if (body != nullptr && body->body_ != nullptr) return body;
    }
  }
  return nullptr;
}

void Collider::VisitFields(FieldVisitor& v) {
  v("isTrigger", isTrigger);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(GetEngine()).AddCollider(this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(this);
}

}  // namespace ink
