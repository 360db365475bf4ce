#pragma once
// A throwing range run by a real engine: the game manager's player and hit-effect pool, a
// static ground, enemies (FollowPlayer on the enemy layer) and weapons as plain bodies.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particle_system.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/pools/particle_object_pool.hpp"
#include "src/pools/pooled_particle.hpp"
#include "src/weapon/weapon.hpp"
#include "weapon_test_scene.hpp"

namespace ink::test {

using namespace ink::game;

// The identifier enemies carry before a test: a hit overwrites it with the throw's (0 here).
inline constexpr int kUntouched = 99;

class ThrowRange {
 public:
  static constexpr float kGroundTop = 0.0f;

  ThrowRange() : scene(engine.ActiveScene()) {
    NameTestLayers(engine);
    // The manager only lends its references here: it stays inactive, so it never loads a level.
    GameObject* managerObject = scene.CreateObject("Game Manager");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<GameManager>();
    GameManager::Instance = manager;

    GameObject* playerObject = scene.CreateObject("Player");
    player = playerObject->AddComponent<PlayerControl>();
    manager->player = player;

    auto effect = std::make_shared<GameObject>("Hit Effect");
    effect->AddComponent<ParticleSystem>();
    effect->AddComponent<PooledParticle>();
    GameObject* poolObject = scene.CreateObject("Hit Fx");
    pool = poolObject->AddComponent<ParticleObjectPool>();
    pool->cubeTemplate = std::make_shared<const Prefab>("Effects/HitFx", effect);
    pool->capacity = 2;
    pool->Init();
    manager->particlePoolFx = pool;

    ground = scene.CreateObject("Ground");
    ground->SetPosition({0.0f, kGroundTop - 0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {200.0f, 1.0f, 40.0f};
  }

  FollowPlayer* AddEnemy(const glm::vec3& at, float radius = 0.1f) {
    GameObject* e = scene.CreateObject("Enemy " + std::to_string(enemies.size()));
    e->SetPosition(at);
    e->SetLayer(kEnemyLayer);
    e->SetTag("Enemy");
    e->AddComponent<SphereCollider>()->radius = radius;
    auto* enemy = e->AddComponent<FollowPlayer>();
    // Out of hits: every blast only stamps its throw's identifier, and the enemy stays put.
    enemy->noOfHitsToKill = 0;
    enemy->PopBaloon(kUntouched);
    enemies.emplace_back(enemy);
    return enemy;
  }

  // A weapon as the player launches it: a free body, fired, searching the enemy layer.
  Weapon* AddWeapon(const glm::vec3& at, bool fired = true, float radius = 0.25f) {
    GameObject* w = scene.CreateObject("Thrown Weapon");
    w->SetPosition(at);
    w->SetTag("Weapon");
    w->SetLayer(kWeaponLayer);
    auto* body = w->AddComponent<RigidBody>();
    body->isKinematic = !fired;
    body->mass = 3.0f;
    w->AddComponent<SphereCollider>()->radius = radius;
    auto* weapon = w->AddComponent<Weapon>();
    weapon->fired = fired;
    weapon->enemyLayer = LayerMask::Of(kEnemyLayer);
    return weapon;
  }

  // Runs frames until `done` or the limit; returns whether `done` came true.
  template <class Fn>
  bool RunUntil(Fn&& done, int maxFrames = 240) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine.Frame();
    }
    return done();
  }

  int PlayingEffects() const {
    return static_cast<int>(pool->capacity) - static_cast<int>(pool->pool.size());
  }

  Engine engine;
  Scene& scene;
  GameManager* manager = nullptr;
  PlayerControl* player = nullptr;
  ParticleObjectPool* pool = nullptr;
  GameObject* ground = nullptr;
  std::vector<Ref<FollowPlayer>> enemies;
};

// Counts the collisions its object takes part in.
class CollisionCounter : public Component {
 public:
  int collisions = 0;
  void OnCollisionEnter(const Collision&) override { ++collisions; }
};

}  // namespace ink::test
