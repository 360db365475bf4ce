// One navigation step per iteration. 200 agents crossing a 20 x 200 m layout with obstacles,
// through the engine (scene objects, NavMeshAgent components, NavigationSystem::AfterUpdate)
// and through a plain DetourCrowd on the same mesh; agents that arrive turn back. And the dozen
// agents of a level: the player and a wave of enemies, parked or chasing it.

#include <cmath>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/math/math.hpp"
#include "engine/navigation/detour/nav_mesh_data.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"

namespace ink {
namespace {

constexpr int kAgents = 200;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;  // until every first path is planned and agents are spread
constexpr float kEndZ = 95.0f;
// The same stretch of simulated time for both, so both crowds do the same work.
constexpr int kMeasuredFrames = 1200;

struct LayoutBox {
  glm::vec3 position, size;
  bool walkable;
};

// The 20 x 200 m floor and a staggered row of blocks every 12 m.
std::vector<LayoutBox> Layout() {
  std::vector<LayoutBox> boxes{{{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 200.0f}, true}};
  int side = 0;
  for (float z = -84.0f; z <= 84.0f; z += 12.0f, side ^= 1) {
    boxes.push_back({{side ? 4.0f : -4.0f, 1.0f, z}, {6.0f, 2.0f, 2.0f}, false});
  }
  return boxes;
}

glm::vec3 Start(int i) {
  return {-8.5f + static_cast<float>(i % 10) * 1.9f, 0.0f,
          -kEndZ + static_cast<float>(i / 10) * 9.5f};
}
// Even agents head north, odd ones south, each along its own lane.
glm::vec3 Target(int i, bool north) {
  return {Start(i).x, 0.0f, north ? kEndZ : -kEndZ};
}

void BM_NavUpdateEngine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ResetScene("NavBench");
  GameObject* root = scene.CreateObject("Corridor");
  for (const LayoutBox& box : Layout()) {
    GameObject* object = scene.CreateObject("Box", root);
    object->SetPosition(box.position);
    auto* source = object->AddComponent<NavMeshSource>();
    source->walkable = box.walkable;
    source->size = box.size;
  }
  NavigationSystem& navigation = scene.GetSystem<NavigationSystem>();
  if (!navigation.BuildFromLayout(*root)) {
    state.SkipWithError(navigation.LastError().c_str());
    return;
  }
  std::vector<NavMeshAgent*> agents;
  std::vector<bool> north;
  for (int i = 0; i < kAgents; ++i) {
    GameObject* object = scene.CreateObject("Agent");
    object->SetPosition(Start(i));
    agents.push_back(object->AddComponent<NavMeshAgent>());
    north.push_back(i % 2 == 0);
    agents.back()->SetDestination(Target(i, north.back()));
  }
  auto step = [&] {
    navigation.AfterUpdate(kFrameTime);
    for (int i = 0; i < kAgents; ++i) {
      if (agents[i]->HasPath()) continue;
      north[i] = !north[i];
      agents[i]->SetDestination(Target(i, north[i]));
    }
  };
  for (int i = 0; i < kWarmUpFrames; ++i) step();
  for (auto _ : state) step();
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_NavUpdateEngine)
    ->Name("BM_NavUpdate/engine")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// A level's crowd: the player walking up and down a 20 x 120 m strip and eleven enemies in rows
// of three ahead of it. A wave's enemies stand parked until their row starts, then chase the
// player, picking up its position every half second; at the end of a wave they are put back.
// Each enemy carries a skeleton, posed and read every frame as animation and skinning do.
constexpr int kEnemies = 11;
constexpr int kBones = 20;
constexpr int kWaveFrames = 1200;      // one wave, 20 s
constexpr int kChaseStartFrame = 600;  // the first row starts after 10 s in sight
constexpr int kRowDelayFrames = 90;    // the next row 1.5 s later
constexpr int kChaseEndFrame = 1100;   // then the wave is over and its enemies are put back
constexpr int kRetargetFrames = 30;
constexpr glm::vec3 kSwayAxis{1.0f, 0.0f, 0.0f};

glm::vec3 EnemySpot(int i) {
  return {-4.4f + 4.4f * static_cast<float>(i % 3), 0.0f, 14.0f + 7.0f * static_cast<float>(i / 3)};
}

void BM_NavUpdateDozen(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ResetScene("NavBench");
  GameObject* root = scene.CreateObject("Strip");
  GameObject* floor = scene.CreateObject("Floor", root);
  floor->SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<NavMeshSource>()->size = {20.0f, 1.0f, 120.0f};
  for (const float z : {-30.0f, 0.0f, 40.0f}) {
    GameObject* block = scene.CreateObject("Block", root);
    block->SetPosition({z > 0.0f ? 5.0f : -5.0f, 1.0f, z});
    auto* source = block->AddComponent<NavMeshSource>();
    source->walkable = false;
    source->size = {4.0f, 2.0f, 2.0f};
  }
  NavigationSystem& navigation = scene.GetSystem<NavigationSystem>();
  if (!navigation.BuildFromLayout(*root)) {
    state.SkipWithError(navigation.LastError().c_str());
    return;
  }

  GameObject* playerObject = scene.CreateObject("Player");
  playerObject->SetPosition({0.0f, 0.0f, -50.0f});
  auto* player = playerObject->AddComponent<NavMeshAgent>();
  bool playerNorth = true;
  std::vector<NavMeshAgent*> enemies;
  std::vector<GameObject*> bones;
  for (int i = 0; i < kEnemies; ++i) {
    GameObject* object = scene.CreateObject("Enemy");
    object->SetPosition(EnemySpot(i));
    object->SetRotation(LookRotation({0.0f, 0.0f, -1.0f}));
    auto* agent = object->AddComponent<NavMeshAgent>();
    agent->radius = 0.9f;
    agent->height = 4.0f;
    agent->speed = 3.0f;
    agent->acceleration = 16.0f;
    agent->angularSpeed = 360.0f;
    enemies.push_back(agent);
    // A spine of half the bones, and one limb bone off each of its joints.
    std::vector<GameObject*> spine{scene.CreateObject("Model", object)};
    for (int b = 0; b < kBones; ++b) {
      const bool limb = b >= kBones / 2;
      GameObject* bone = scene.CreateObject("Bone", limb ? spine[b - kBones / 2] : spine.back());
      bone->SetLocalPosition({limb ? 0.3f : 0.0f, 0.2f, 0.0f});
      if (!limb) spine.push_back(bone);
      bones.push_back(bone);
    }
  }

  int frame = 0;
  auto step = [&] {
    if (!player->HasPath()) {
      playerNorth = !playerNorth;
      player->SetDestination({0.0f, 0.0f, playerNorth ? 50.0f : -50.0f});
    }
    const int waveFrame = frame % kWaveFrames;
    for (int i = 0; i < kEnemies; ++i) {
      NavMeshAgent& enemy = *enemies[i];
      const int chaseFrame = waveFrame - kChaseStartFrame - (i / 3) * kRowDelayFrames;
      if (waveFrame == kChaseEndFrame) {
        enemy.ResetPath();
        enemy.Warp(EnemySpot(i));
      } else if (chaseFrame >= 0 && waveFrame < kChaseEndFrame &&
                 chaseFrame % kRetargetFrames == i % kRetargetFrames) {
        enemy.SetDestination(playerObject->Position());
      }
    }
    const float sway = 0.2f * std::sin(static_cast<float>(frame) * 0.1f);
    for (GameObject* bone : bones) bone->SetLocalRotation(glm::angleAxis(sway, kSwayAxis));
    navigation.AfterUpdate(kFrameTime);
    for (const GameObject* bone : bones) benchmark::DoNotOptimize(bone->LocalToWorldMatrix());
    ++frame;
  };
  for (auto _ : state) step();
  state.counters["agents"] = kEnemies + 1;
}
// Whole waves, so every iteration count sees parked, chasing and put-back enemies alike.
BENCHMARK(BM_NavUpdateDozen)
    ->Name("BM_NavUpdate/dozen")
    ->Iterations(3 * kWaveFrames)
    ->Unit(benchmark::kMicrosecond);

struct CrowdFree {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

void BM_NavUpdateRaw(benchmark::State& state) {
  NavMeshSources sources;
  sources.layoutName = "Corridor";
  for (const LayoutBox& box : Layout()) {
    sources.AddBox({.localToWorld = glm::translate(glm::mat4(1.0f), box.position),
                    .size = box.size,
                    .walkable = box.walkable,
                    .name = "Corridor"});
  }
  nav_detail::NavMeshBuildResult built = nav_detail::NavMeshData::Build(sources, {});
  if (!built.mesh) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  const nav_detail::NavMeshData& mesh = *built.mesh;

  // The same crowd settings the engine uses.
  std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
  crowd->init(kAgents, 0.5f, mesh.Mesh());
  dtObstacleAvoidanceParams avoidance{0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 33, 5, 2, 1};
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = 2.0f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  params.collisionQueryRange = 6.0f;
  params.pathOptimizationRange = 15.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE;

  std::vector<int> ids;
  std::vector<bool> north;
  std::vector<glm::vec3> targets;
  auto request = [&](int i) {
    targets[i] = Target(i, north[i]);
    const auto nearest = mesh.FindNearestInBox(targets[i], glm::vec3(1.0f, 0.75f, 1.0f));
    if (nearest) {
      targets[i] = nearest->position;
      crowd->requestMoveTarget(ids[i], nearest->ref, &targets[i].x);
    }
  };
  for (int i = 0; i < kAgents; ++i) {
    const glm::vec3 start = Start(i);
    ids.push_back(crowd->addAgent(&start.x, &params));
    north.push_back(i % 2 == 0);
    targets.emplace_back(0.0f);
    request(i);
  }
  auto step = [&] {
    crowd->update(kFrameTime, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const dtCrowdAgent* agent = crowd->getAgent(ids[i]);
      const float dx = agent->npos[0] - targets[i].x, dz = agent->npos[2] - targets[i].z;
      if (dx * dx + dz * dz > 0.05f * 0.05f) continue;
      north[i] = !north[i];
      request(i);
    }
  };
  for (int i = 0; i < kWarmUpFrames; ++i) step();
  for (auto _ : state) step();
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_NavUpdateRaw)
    ->Name("BM_NavUpdate/raw")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ink
