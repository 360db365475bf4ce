// Builds the scene's navigation mesh and moves its agents' objects along it.

#include "engine/navigation/navigation_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/math/math.hpp"
#include "engine/navigation/detour/crowd.hpp"
#include "engine/navigation/detour/nav_mesh_data.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"

namespace ink {
namespace {

// Below this speed an agent keeps its facing instead of turning toward jitter.
constexpr float kMinTurnSpeedSquared = 0.01f;
// Facing within about 0.1 degrees of the heading counts as facing it.
constexpr float kFacingCosine = 0.9999985f;

nav_detail::CrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
  return {.radius = agent.radius,
          .height = agent.height,
          .speed = agent.speed,
          .acceleration = agent.acceleration,
          .stoppingDistance = agent.stoppingDistance};
}

}  // namespace

void NavigationSystem::MarkPlaced(NavMeshAgent& agent) {
  // The version only moves when a clean transform turns dirty: settle the world matrix now,
  // or a move by hand before anything reads it would go unnoticed.
  GameObject& object = agent.GetGameObject();
  object.LocalToWorldMatrix();
  agent.placedVersion_ = object.TransformVersion();
  agent.placedByStep_ = false;
}

NavigationSystem::NavigationSystem(Scene& scene)
    : System({{Phase::AfterUpdate, system_rank::kNavigationAgents}}), scene_(scene) {}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* agent : agents_) agent->system_ = nullptr;
}

bool NavigationSystem::Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings) {
  Clear();
  nav_detail::NavMeshBuildResult result = nav_detail::NavMeshData::Build(sources, settings);
  if (!result.mesh) {
    lastError_ = std::move(result.error);
    scene_.GetEngine().GetLog().Error("{}", lastError_);
    return false;
  }
  lastError_.clear();
  mesh_ = std::move(result.mesh);
  crowd_ =
      std::make_unique<nav_detail::Crowd>(*mesh_, std::max(static_cast<int>(agents_.size()), 64));
  for (NavMeshAgent* agent : agents_) Place(*agent);
  return true;
}

bool NavigationSystem::BuildFromLayout(const GameObject& layoutRoot,
                                       const NavMeshBuildSettings& settings) {
  NavMeshSources sources;
  sources.layoutName = layoutRoot.Name();
  for (const NavMeshSource* source : layoutRoot.GetComponentsInChildren<NavMeshSource>()) {
    if (!source->Enabled()) continue;
    sources.AddBox({.localToWorld = source->GetGameObject().LocalToWorldMatrix(),
                    .center = source->center,
                    .size = source->size,
                    .walkable = source->walkable,
                    .name = source->GetGameObject().Name()});
  }
  return Build(sources, settings);
}

void NavigationSystem::Clear() {
  crowd_.reset();
  mesh_.reset();
  for (NavMeshAgent* agent : agents_) agent->crowdId_ = -1;
}

bool NavigationSystem::SamplePosition(const glm::vec3& position, float maxDistance,
                                      NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!mesh_) return false;
  const auto nearest = mesh_->FindNearest(position, maxDistance);
  if (!nearest) return false;
  hit = {.position = nearest->position, .distance = nearest->distance, .hit = true};
  return true;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
  agent.system_ = this;
  agent.listIndex_ = agents_.size();
  agents_.push_back(&agent);
  if (crowd_) Place(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdId_ >= 0) crowd_->RemoveAgent(agent.crowdId_);
  agent.crowdId_ = -1;
  // Swap-remove: the order of agents does not matter to the crowd.
  NavMeshAgent* last = agents_.back();
  agents_[agent.listIndex_] = last;
  last->listIndex_ = agent.listIndex_;
  agents_.pop_back();
  agent.system_ = nullptr;
}

void NavigationSystem::Place(NavMeshAgent& agent) {
  GameObject& object = agent.GetGameObject();
  agent.crowdId_ = crowd_->AddAgent(object.Position(), ParamsOf(agent));
  crowd_->SetStopped(agent.crowdId_, agent.isStopped);
  agent.applied_ = agent.Wanted();
  MarkPlaced(agent);
}

void NavigationSystem::ApplySettings(NavMeshAgent& agent) {
  const NavMeshAgent::Applied wanted = agent.Wanted();
  if (wanted == agent.applied_) return;
  if (wanted.isStopped != agent.applied_.isStopped) {
    crowd_->SetStopped(agent.crowdId_, wanted.isStopped);
  }
  crowd_->SetParams(agent.crowdId_, ParamsOf(agent));
  agent.applied_ = wanted;
}

void NavigationSystem::AfterUpdate(float dt) {
  if (!crowd_) return;
  for (NavMeshAgent* agent : agents_) {
    ApplySettings(*agent);
    // Something else moved the object since the last step (game code, a parent): the agent
    // continues from there.
    const GameObject& object = agent->GetGameObject();
    if (object.TransformVersion() != agent->placedVersion_) {
      crowd_->Teleport(agent->crowdId_, object.Position());
    }
  }

  crowd_->Update(dt);

  for (NavMeshAgent* agent : agents_) {
    GameObject& object = agent->GetGameObject();
    if (!crowd_->OnMesh(agent->crowdId_)) continue;
    const glm::vec3 velocity = crowd_->Velocity(agent->crowdId_);
    const glm::vec3 heading(velocity.x, 0.0f, velocity.z);
    glm::quat rotation = object.Rotation();
    const float headingSquared = glm::dot(heading, heading);
    // Walking straight on is the common case: only turn when off the heading.
    if (headingSquared > kMinTurnSpeedSquared &&
        glm::dot(rotation * glm::vec3(0.0f, 0.0f, 1.0f), heading) <
            kFacingCosine * std::sqrt(headingSquared)) {
      rotation = RotateTowards(rotation, LookRotation(heading), agent->angularSpeed * dt);
    }
    const glm::vec3 position = crowd_->Position(agent->crowdId_);
    // Handing an untouched object what it already has would only mark everything below it
    // moved: a standing agent leaves its object alone.
    if (agent->placedByStep_ && object.TransformVersion() == agent->placedVersion_ &&
        position == agent->placedPosition_ && rotation == agent->placedRotation_) {
      continue;
    }
    object.SetPositionAndRotation(position, rotation);
    MarkPlaced(*agent);
    agent->placedPosition_ = position;
    agent->placedRotation_ = rotation;
    agent->placedByStep_ = true;
  }
}

bool NavMesh::SamplePosition(const Scene& scene, const glm::vec3& position, float maxDistance,
                             NavMeshHit& hit) {
  const NavigationSystem* system = scene.FindSystem<NavigationSystem>();
  if (!system) {
    hit = NavMeshHit{};
    return false;
  }
  return system->SamplePosition(position, maxDistance, hit);
}

}  // namespace ink
