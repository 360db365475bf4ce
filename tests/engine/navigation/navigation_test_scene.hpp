#pragma once
// A small walled yard for navigation tests: a 20 x 20 m platform whose top is at y = 0, with
// a wall across the middle, run by a real engine at its fixed frame time.

#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"

namespace ink::test {

struct Box {
  glm::vec3 position;
  glm::vec3 size;
  bool walkable;
  float yawDegrees = 0.0f;
};

inline constexpr Box kPlatform{{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, true};
// Across the middle, leaving a 3 m gap on each side.
inline constexpr Box kWall{{0.0f, 1.0f, 0.0f}, {14.0f, 2.0f, 2.0f}, false};

class NavigationScene {
 public:
  NavigationScene() : scene_(engine_.ResetScene("NavigationTest")) {}

  Scene& GetScene() { return scene_; }
  NavigationSystem& Navigation() { return scene_.GetSystem<NavigationSystem>(); }

  GameObject* AddBox(GameObject& root, const Box& box) {
    GameObject* object = scene_.CreateObject(box.walkable ? "Ground" : "Obstacle", &root);
    object->SetPosition(box.position);
    object->SetEulerAngles({0.0f, box.yawDegrees, 0.0f});
    auto* source = object->AddComponent<NavMeshSource>();
    source->walkable = box.walkable;
    source->size = box.size;
    return object;
  }

  // Builds the navigation mesh of a layout made of the given boxes.
  bool BuildLayout(const char* name, std::initializer_list<Box> boxes) {
    GameObject* root = scene_.CreateObject(name);
    for (const Box& box : boxes) AddBox(*root, box);
    return Navigation().BuildFromLayout(*root);
  }

  NavMeshAgent* SpawnAgent(const glm::vec3& position) {
    GameObject* object = scene_.CreateObject("Agent");
    object->SetPosition(position);
    return object->AddComponent<NavMeshAgent>();
  }

  void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / engine_.Time().deltaTime + 0.5f);
    for (int i = 0; i < frames; ++i) engine_.Frame();
  }
  // Runs frames until the agent arrives, at most maxSeconds; calls onFrame after each.
  template <class OnFrame>
  bool RunUntilArrived(NavMeshAgent& agent, float maxSeconds, OnFrame&& onFrame) {
    const int frames = static_cast<int>(maxSeconds / engine_.Time().deltaTime);
    for (int i = 0; i < frames && agent.HasPath(); ++i) {
      engine_.Frame();
      onFrame();
    }
    return !agent.HasPath();
  }

 private:
  Engine engine_;
  Scene& scene_;
};

}  // namespace ink::test
