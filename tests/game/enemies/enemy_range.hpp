#pragma once
// A walkable strip with a navigation mesh, the game manager's player standing on it, and one
// wave whose rows hold enemies copied from the game's own templates (model, animator, ragdoll,
// agent and bodies as the levels place them).

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "game/support/game_fixture.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"

namespace ink::test {

class EnemyRange {
 public:
  EnemyRange() : scene(run.engine.ActiveScene()) {
    GameObject* ground = scene.CreateObject("Ground");
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 80.0f};
    ground->AddComponent<NavMeshSource>()->size = {20.0f, 1.0f, 80.0f};
    scene.GetSystem<NavigationSystem>().BuildFromLayout(*ground);

    // The manager only lends its player here: it stays inactive, so it never loads a level.
    GameObject* managerObject = scene.CreateObject("Game Manager");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<GameManager>();
    GameManager::Instance = manager;
    GameObject* character = scene.CreateObject("Player");
    character->SetTag("Player");
    character->SetPosition({0.0f, 0.0f, -30.0f});
    player = character->AddComponent<PlayerControl>();
    manager->player = player;

    waveObject = scene.CreateObject("Wave");
    wave = waveObject->AddComponent<Wave>();
  }

  Row* AddRow(float z) {
    GameObject* row = scene.CreateObject("Row", waveObject);
    row->SetPosition({0.0f, 0.0f, z});
    return row->AddComponent<Row>();
  }
  // An enemy of the game's template, facing the player's side (-z).
  FollowPlayer* AddEnemy(Row* row, float x, const std::string& templateName = "Enemy") {
    GameObject* enemy = scene.Instantiate(*run.content->LoadPrefab("Templates/" + templateName),
                                          row ? &row->GetGameObject() : waveObject);
    enemy->SetLocalPosition({x, 0.0f, 0.0f});
    enemy->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    return enemy->GetComponent<FollowPlayer>();
  }
  // An enemy with no model, agent or bodies: only the component and a root collider.
  FollowPlayer* AddBareEnemy(GameObject* parent) {
    GameObject* enemy = scene.CreateObject("Bare Enemy", parent ? parent : waveObject);
    enemy->SetTag("Enemy");
    enemy->AddComponent<SphereCollider>()->radius = 0.5f;
    return enemy->AddComponent<FollowPlayer>();
  }

  void Seconds(float seconds) {
    run.engine.RunFrames(static_cast<int>(std::lround(seconds / run.engine.Time().deltaTime)));
  }

  GameRun run;
  Scene& scene;
  GameManager* manager = nullptr;
  PlayerControl* player = nullptr;
  GameObject* waveObject = nullptr;
  Wave* wave = nullptr;
};

}  // namespace ink::test
