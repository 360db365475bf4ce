// One frame of a fighting player: in ATTACK, aiming at the nearest of 50 enemies in reach (the
// overlap query, the ordered list, the turn) and asking 50 coins in reach to be pulled, run by
// the engine's whole frame. The coins were pulled once and then put back where they lay, so that
// they stay in reach and every frame's pass finds all of them.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/coins/coin.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/hand.hpp"
#include "src/player/player_control.hpp"

namespace {

using namespace ink;
using namespace ink::game;

constexpr int kEnemyLayer = 9;
constexpr int kCoinLayer = 10;
constexpr int kCount = 50;

struct FightingPlayer {
  Engine engine;

  FightingPlayer() {
    Scene& scene = engine.ActiveScene();
    GameObject* managerObject = scene.CreateObject("Game Manager");
    managerObject->SetActive(false);
    GameManager::Instance = managerObject->AddComponent<GameManager>();

    GameObject* layout = scene.CreateObject("Layout");
    GameObject* ground = scene.CreateObject("Ground", layout);
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<NavMeshSource>()->size = {40.0f, 1.0f, 40.0f};
    scene.GetSystem<NavigationSystem>().BuildFromLayout(*layout);

    GameObject* character = scene.CreateObject("Player");
    character->AddComponent<NavMeshAgent>();
    GameObject* model = scene.CreateObject("Model", character);
    auto* hand = model->AddComponent<Hand>();
    GameObject* holder = scene.CreateObject("WeaponHolder", model);
    holder->SetLocalPosition({0.0f, 1.2f, 0.3f});
    scene.CreateObject("Held Weapon", holder);
    auto* player = character->AddComponent<PlayerControl>();
    player->hand = hand;
    player->enemylayer = LayerMask::Of(kEnemyLayer);
    player->coinLayer = LayerMask::Of(kCoinLayer);
    player->shootingRadius = 12.0f;
    player->aimeDelay = 1e9f;  // aims every frame, never throws
    player->coinFinalTarget = scene.CreateObject("Coin Target", character);

    for (int i = 0; i < kCount; ++i) {
      const float a = static_cast<float>(i) * 0.7f;
      const float d = 2.0f + static_cast<float>(i % 10) * 0.8f;
      GameObject* enemy = scene.CreateObject("Enemy");
      enemy->SetLayer(kEnemyLayer);
      enemy->SetPosition({d * std::sin(a), 1.0f, d * std::cos(a)});
      enemy->AddComponent<CapsuleCollider>();
      enemy->AddComponent<FollowPlayer>();

      GameObject* coin = scene.CreateObject("Coin");
      coin->SetLayer(kCoinLayer);
      coin->SetPosition({d * std::cos(a), 0.5f, d * std::sin(a)});
      coin->AddComponent<SphereCollider>()->radius = 0.3f;
      coin->AddComponent<Coin>();
      coins.push_back(coin);
    }
    player->Init();  // the first pass pulls every coin
    player->IdleInAttackMod();
    for (GameObject* coin : coins) {
      KillTweensOf(coin);
      coin->SetParent(nullptr, true);  // back where it lay, no longer turning with the player
    }
    engine.Frame();
  }
  std::vector<GameObject*> coins;
  ~FightingPlayer() { GameManager::Instance.Reset(); }
};

void BM_PlayerFrame(benchmark::State& state) {
  FightingPlayer scene;
  for (auto _ : state) scene.engine.Frame();
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
