// Whole game frames without rendering (logic, physics, navigation, animation): the second level
// with every wave walking, and a crowd of 200 enemies walking and animating toward the player.
// Enemies are kept from leaping, so every measured frame is one of the fight, not of its end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/game_setup.hpp"
#include "src/player/player_control.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace ink;
using namespace ink::game;

enum class Scenario { Level, Crowd };

void KeepFromLeaping(Scene& scene) {
  for (FollowPlayer* enemy : scene.FindObjectsOfType<FollowPlayer>(true)) enemy->RadiusToPlayer = 0;
}

// The Main scene on layout 1, play started, every wave activated.
void PlaceLevel(Engine& engine, ContentLibrary& content) {
  content.AddFieldOverride("GameManager", "test", true);
  content.AddFieldOverride("GameManager", "testLevelId", 1);
  engine.LoadSceneNow("Main");
  GameManager::StartGame();
  KeepFromLeaping(engine.ActiveScene());
  for (const Ref<Wave>& wave : GameManager::Instance->waves) wave->ActivateAllEnemies();
}

// A wide floor, the player in the middle and 200 enemies in 10 rows of 20 around it.
void PlaceCrowd(Engine& engine, ContentLibrary& content) {
  Scene& scene = engine.ActiveScene();
  GameObject* ground = scene.CreateObject("Ground");
  ground->SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<BoxCollider>()->size = {80.0f, 1.0f, 80.0f};
  ground->AddComponent<NavMeshSource>()->size = {80.0f, 1.0f, 80.0f};
  scene.GetSystem<NavigationSystem>().BuildFromLayout(*ground);
  GameObject* managerObject = scene.CreateObject("Game Manager");
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<GameManager>();
  GameManager::Instance = manager;
  manager->player = scene.CreateObject("Player")->AddComponent<PlayerControl>();

  auto* wave = scene.CreateObject("Wave")->AddComponent<Wave>();
  wave->activationDelay = 0.0f;  // every row at once
  const PrefabRef enemy = content.LoadPrefab("Templates/Enemy");
  for (int r = 0; r < 10; ++r) {
    GameObject* row = scene.CreateObject("Row", &wave->GetGameObject());
    row->AddComponent<Row>();
    for (int i = 0; i < 20; ++i) {
      const float angle = 6.2832f * static_cast<float>(i) / 20.0f + 0.3f * static_cast<float>(r);
      const float radius = 12.0f + 2.0f * static_cast<float>(r);
      GameObject* copy = scene.Instantiate(*enemy, row);
      copy->SetPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
  }
  wave->Init(Color::Red());
  KeepFromLeaping(scene);
  wave->ActivateAllEnemies();
}

void BM_GameFrame(benchmark::State& state, Scenario scenario) {
  const test::TempFolder data;
  Engine engine;
  engine.SetDataFolder(data.Path().string());
  ContentLibrary& content = SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
  engine.GetLog().SetQuiet(true);
  if (scenario == Scenario::Level)
    PlaceLevel(engine, content);
  else
    PlaceCrowd(engine, content);
  engine.RunFrames(120);  // every row started, everyone under way
  for (auto _ : state) engine.Frame();
  state.counters["enemies"] =
      static_cast<double>(engine.ActiveScene().FindObjectsOfType<FollowPlayer>().size());
}

BENCHMARK_CAPTURE(BM_GameFrame, level, Scenario::Level)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, 200, Scenario::Crowd)->Unit(benchmark::kMillisecond);

}  // namespace
