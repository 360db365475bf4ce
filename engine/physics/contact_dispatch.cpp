// After each step: OnCollisionEnter and OnTriggerEnter on both sides of each contact that began.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

namespace {

struct PendingContact {
  Ref<Collider> a, b;
  bool trigger = false;
  std::vector<physics_detail::ContactPointData> points;
  glm::vec3 relativeVelocity{0.0f};
};

bool Live(const Collider* c) {
  return c != nullptr && c->IsActiveAndEnabled();
}

// The objects told about a contact of `self`: its own, and its body's when that is another.
template <class Call>
void Notify(Collider& self, Call&& call) {
  GameObject* first = &self.GetGameObject();
  RigidBody* body = self.AttachedRigidbody();
  GameObject* second = body != nullptr ? &body->GetGameObject() : nullptr;
  for (GameObject* object : {first, second == first ? nullptr : second}) {
    if (object == nullptr) continue;
    std::vector<Ref<Component>> components(object->Components().begin(),
                                           object->Components().end());
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (c != nullptr && c->IsActiveAndEnabled()) call(*c);
    }
  }
}

Collision MakeCollision(Collider& self, Collider& other, const PendingContact& contact,
                        bool selfIsA) {
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.AttachedRigidbody();
  collision.gameObject = &other.GetGameObject();
  collision.relativeVelocity = selfIsA ? contact.relativeVelocity : -contact.relativeVelocity;
  for (const auto& p : contact.points) {
    ContactPoint point;
    // Stored as seen from a: point on b, normal from b towards a.
    point.point = selfIsA ? p.point : p.point + p.normal * p.separation;
    point.normal = selfIsA ? p.normal : -p.normal;
    point.separation = p.separation;
    point.thisCollider = &self;
    point.otherCollider = &other;
    collision.contacts.push_back(point);
  }
  return collision;
}

}  // namespace

void PhysicsWorld::Dispatch() {
  const auto& events = world_->Events();
  if (events.empty()) return;
  // Hooks may disable or destroy anything: hold weak references only.
  std::vector<PendingContact> pending;
  pending.reserve(events.size());
  for (const auto& e : events) {
    pending.push_back({static_cast<Collider*>(e.a->owner), static_cast<Collider*>(e.b->owner),
                       e.trigger, e.points, e.relativeVelocity});
  }
  for (const PendingContact& contact : pending) {
    for (bool sideA : {true, false}) {
      Collider* self = sideA ? contact.a.Get() : contact.b.Get();
      Collider* other = sideA ? contact.b.Get() : contact.a.Get();
      // The receiver must still be live; the other side only has to exist (a hook on the first
      // side may have disabled it, the contact still began).
      if (!Live(self) || other == nullptr) continue;
      if (contact.trigger) {
        Notify(*self, [&](Component& c) { c.OnTriggerEnter(*other); });
      } else {
        const Collision collision = MakeCollision(*self, *other, contact, sideA);
        Notify(*self, [&](Component& c) { c.OnCollisionEnter(collision); });
      }
    }
  }
}

}  // namespace ink
