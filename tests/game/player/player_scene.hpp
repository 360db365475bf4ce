#pragma once
// A player on a walkable strip, built in code: the character with its agent, the model child
// with the real player controller and the hand, a weapon holder, the fov marker, and an inactive
// game manager lending its wave list. Enemies, waves, coins and weapons are added per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/animator.hpp"
#include "engine/animation/controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/hand.hpp"
#include "src/player/player_control.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::test {

using namespace ink::game;

inline constexpr int kWeaponLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kCoinLayer = 10;

// What every readied weapon's pieces go into: a holder whose first child takes the pieces.
inline PrefabRef PiecesTemplate() {
  auto root = std::make_shared<GameObject>("Weapon Pieces");
  auto generated = std::make_shared<GameObject>("Generated Pieces");
  generated->SetParent(root.get(), false);
  return std::make_shared<const Prefab>("Templates/WeaponPieces", root);
}

class PlayerRange {
 public:
  static constexpr glm::vec3 kGoal{0.0f, 0.0f, 50.0f};
  static constexpr glm::vec3 kHolderOffset{0.0f, 1.2f, 0.3f};

  PlayerRange() : scene(engine.ActiveScene()) {
    engine.Layers().SetName(kWeaponLayer, "Weapon");
    engine.Layers().SetName(kEnemyLayer, "Enemy");
    engine.Layers().SetName(kCoinLayer, "Coin");

    // The manager only lends its wave list: it stays inactive, so it never loads a level.
    GameObject* managerObject = scene.CreateObject("Game Manager");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<GameManager>();
    GameManager::Instance = manager;

    GameObject* layout = scene.CreateObject("Layout");
    GameObject* ground = scene.CreateObject("Ground", layout);
    ground->SetPosition({0.0f, -0.5f, 25.0f});
    ground->AddComponent<NavMeshSource>()->size = {10.0f, 1.0f, 70.0f};
    ground->AddComponent<BoxCollider>()->size = {10.0f, 1.0f, 70.0f};
    EXPECT_TRUE(scene.GetSystem<NavigationSystem>().BuildFromLayout(*layout));

    goal = scene.CreateObject("Goal");
    goal->SetPosition(kGoal);

    character = scene.CreateObject("Player");
    character->SetActive(false);  // created once everything below is in place
    character->SetTag("Player");
    agent = character->AddComponent<NavMeshAgent>();
    agent->speed = 4.0f;
    model = scene.CreateObject("Model", character);
    animator = model->AddComponent<Animator>();
    ControllerLoadResult controller = LoadController(std::filesystem::path(INKFORGE_SOURCE_DIR) /
                                                     "content/Animators/Player.json");
    EXPECT_TRUE(controller.asset) << controller.error;
    animator->SetController(std::make_shared<const ControllerAsset>(std::move(*controller.asset)));
    hand = model->AddComponent<Hand>();
    hand->animator = animator;
    holder = scene.CreateObject("WeaponHolder", model);
    holder->SetLocalPosition(kHolderOffset);
    fov = scene.CreateObject("Fov", character);

    builder = scene.CreateObject("Weapon Builder")->AddComponent<WeaponBuilder>();
    player = character->AddComponent<PlayerControl>();
    player->weaponBuilder = builder;
    player->anim = animator;
    player->hand = hand;
    player->fov1 = fov;
    player->enemylayer = LayerMask::Of(kEnemyLayer);
    player->coinLayer = LayerMask::Of(kCoinLayer);
    manager->player = player;
    character->SetActive(true);
    player->SetTarget(goal);
  }
  ~PlayerRange() { GameManager::Instance.Reset(); }

  float Pose() const { return animator->GetFloat("State"); }

  FollowPlayer* AddEnemy(const glm::vec3& at, const std::string& name = "Enemy") {
    GameObject* e = scene.CreateObject(name);
    e->SetPosition(at);
    e->SetLayer(kEnemyLayer);
    e->SetTag("Enemy");
    e->AddComponent<SphereCollider>()->radius = 0.3f;
    return e->AddComponent<FollowPlayer>();
  }

  // A collider on the enemy layer that is no enemy.
  GameObject* AddStrayCollider(const glm::vec3& at) {
    GameObject* o = scene.CreateObject("Stray");
    o->SetPosition(at);
    o->SetLayer(kEnemyLayer);
    o->AddComponent<SphereCollider>()->radius = 0.3f;
    return o;
  }

  Wave* AddWave(const glm::vec3& at) {
    GameObject* w = scene.CreateObject("Wave");
    w->SetPosition(at);
    Wave* wave = w->AddComponent<Wave>();
    manager->waves.emplace_back(wave);
    return wave;
  }

  // A weapon as the builder hands it over: a kinematic body whose drawn mesh spans
  // `halfSize` either side along x, so that its renderer bounds have exactly that half size.
  GameObject* MakeWeapon(float halfSize = 1.0f) {
    GameObject* w = scene.CreateObject("Weapon");
    w->SetTag("Weapon");
    w->SetPosition({0.0f, 5.0f, -5.0f});
    w->AddComponent<RigidBody>()->SetKinematic(true);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-halfSize, 0.0f, 0.0f}, {halfSize, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
    mesh->SetTriangles({0, 1, 2});
    w->AddComponent<MeshFilter>()->mesh = mesh;
    w->AddComponent<MeshRenderer>();
    w->AddComponent<SphereCollider>()->radius = 0.25f;
    w->AddComponent<Weapon>();
    return w;
  }

  // Hands a new weapon over through the builder's weapon-ready event (listened to after Init).
  GameObject* Ready(float halfSize = 1.0f) {
    GameObject* w = MakeWeapon(halfSize);
    builder->onWeaponReadyEvent.Invoke(w);
    return w;
  }

  Engine engine;
  Scene& scene;
  GameManager* manager = nullptr;
  GameObject* goal = nullptr;
  GameObject* character = nullptr;
  NavMeshAgent* agent = nullptr;
  GameObject* model = nullptr;
  Animator* animator = nullptr;
  Hand* hand = nullptr;
  GameObject* holder = nullptr;
  GameObject* fov = nullptr;
  WeaponBuilder* builder = nullptr;
  PlayerControl* player = nullptr;
};

}  // namespace ink::test
