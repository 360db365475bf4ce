#pragma once
// A small physics playground run by a real engine: one physics step per frame (frame time =
// fixed step), objects made with one call, and a probe component recording contact hooks.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"

namespace ink::test {

// Records every contact hook it receives, naming the other side.
class ContactProbe : public Component {
 public:
  struct Hit {
    std::string other;
    bool trigger = false;
    std::string otherBody;  // the other side's body object, "" when static
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
  };
  std::vector<Hit> hits;
  std::vector<Hit>* sink = &hits;  // point elsewhere when the probe may be destroyed

  void OnCollisionEnter(const Collision& c) override {
    sink->push_back({c.gameObject->Name(), false,
                     c.rigidbody ? c.rigidbody->GetGameObject().Name() : "", c.relativeVelocity,
                     c.contacts});
  }
  void OnTriggerEnter(Collider& other) override {
    RigidBody* body = other.AttachedRigidbody();
    sink->push_back({other.GetGameObject().Name(),
                     true,
                     body ? body->GetGameObject().Name() : "",
                     glm::vec3(0.0f),
                     {}});
  }
  int Count(const std::string& other, bool trigger) const { return CountIn(*sink, other, trigger); }
  static int CountIn(const std::vector<Hit>& hits, const std::string& other, bool trigger) {
    int n = 0;
    for (const auto& h : hits) n += h.other == other && h.trigger == trigger;
    return n;
  }
};

// "A,B,C": the names of the colliders' objects, in the order given.
inline std::string Names(const std::vector<Collider*>& colliders) {
  std::string out;
  for (Collider* c : colliders) out += (out.empty() ? "" : ",") + c->GetGameObject().Name();
  return out;
}

class PhysicsScene {
 public:
  PhysicsScene() : scene_(engine_.ResetScene("PhysicsTest")) {}

  Engine& GetEngine() { return engine_; }
  Scene& GetScene() { return scene_; }
  PhysicsWorld& World() { return PhysicsWorld::Of(engine_); }

  // Runs frames of exactly one physics step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(engine_.Time().fixedDeltaTime);
  }

  GameObject* Object(const std::string& name, const glm::vec3& position,
                     GameObject* parent = nullptr) {
    GameObject* object = scene_.CreateObject(name, parent);
    object->SetPosition(position);
    return object;
  }

  BoxCollider* Box(GameObject* object, const glm::vec3& size, bool trigger = false) {
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  SphereCollider* Sphere(GameObject* object, float radius, bool trigger = false) {
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
  }

  RigidBody* Body(GameObject* object, bool kinematic = false, bool gravity = true) {
    auto* body = object->AddComponent<RigidBody>();
    body->isKinematic = kinematic;
    body->useGravity = gravity;
    return body;
  }

  // A 20 x 1 x 20 static floor whose top is at y = 0.
  GameObject* Floor() {
    GameObject* floor = Object("Floor", {0.0f, -0.5f, 0.0f});
    Box(floor, {20.0f, 1.0f, 20.0f});
    return floor;
  }

 private:
  Engine engine_;
  Scene& scene_;
};

}  // namespace ink::test
