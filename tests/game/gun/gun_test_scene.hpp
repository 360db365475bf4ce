#pragma once
// A small range for the gun: a gun whose barrel looks along +z, a pool of bullets made from a
// code template, and helpers that place enemies (a root collider with FollowPlayer, optionally a
// limb collider below it) and walls in its line of fire. Frames are one physics step long.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/prefab.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/gun/bullet.hpp"
#include "src/gun/gun.hpp"

namespace ink::test {

using namespace ink::game;

inline constexpr float kStep = 0.02f;

inline PrefabRef MakeBulletTemplate(float lifeTime = 0.5f) {
  auto root = std::make_shared<GameObject>("Bullet");
  auto* body = root->AddComponent<RigidBody>();
  body->useGravity = false;
  body->mass = 0.05f;
  body->collisionDetection = CollisionDetectionMode::Continuous;
  root->AddComponent<SphereCollider>()->radius = 0.1f;
  auto* bullet = root->AddComponent<Bullet>();
  bullet->rb = body;
  bullet->lifeTime = lifeTime;
  return std::make_shared<const Prefab>("Templates/Bullet", root);
}

struct GunRange {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* carrier = scene.CreateObject("Gunner");
  GameObject* barrel = scene.CreateObject("Barrel", carrier);
  GameObject* muzzle = scene.CreateObject("Muzzle", barrel);
  Gun* gun = nullptr;

  explicit GunRange(int capacity = 20, float lifeTime = 0.5f) {
    engine.Time().fixedDeltaTime = kStep;
    barrel->SetLocalPosition({0, 1, 0});
    muzzle->SetLocalPosition({0, 0, 0.5f});
    gun = carrier->AddComponent<Gun>();
    gun->capacity = capacity;
    gun->TheActualGun = barrel;
    gun->WhereTheFlash = muzzle;
    gun->Bullet = MakeBulletTemplate(lifeTime);
    Step();  // the pool is made when the gun first becomes active
  }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  }
  std::vector<Bullet*> Bullets() { return scene.FindObjectsOfType<Bullet>(true); }
  int InFlight() {
    int n = 0;
    for (Bullet* b : Bullets()) n += b->fired() ? 1 : 0;
    return n;
  }
  // An enemy standing at `position`: its own capsule, and a limb box `limbOffset` away when given.
  FollowPlayer* AddEnemy(const glm::vec3& position) {
    GameObject* enemy = scene.CreateObject("Enemy");
    enemy->SetPosition(position);
    enemy->AddComponent<RigidBody>()->isKinematic = true;
    auto* capsule = enemy->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2.0f;
    return enemy->AddComponent<FollowPlayer>();
  }
  GameObject* AddLimb(const glm::vec3& position) {
    FollowPlayer* enemy = AddEnemy(position + glm::vec3(0, 0, 20));  // its own body far away
    GameObject* limb = scene.CreateObject("Arm", &enemy->GetGameObject());
    limb->SetPosition(position);
    limb->AddComponent<RigidBody>()->isKinematic = true;
    limb->AddComponent<BoxCollider>()->size = {1, 2, 1};
    return limb;
  }
  GameObject* AddWall(const glm::vec3& position) {
    GameObject* wall = scene.CreateObject("Wall");
    wall->SetPosition(position);
    wall->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
    return wall;
  }
};

}  // namespace ink::test
