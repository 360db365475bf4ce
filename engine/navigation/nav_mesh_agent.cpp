// The agent component: its fields go to the scene's crowd, which moves its object.

#include "engine/navigation/nav_mesh_agent.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/navigation/detour/crowd.hpp"
#include "engine/navigation/navigation_system.hpp"

namespace ink {

// Covers an agent destroyed while still enabled. After OnDisable, system_ is already null, so the
// agent is not taken out of the list twice.
NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Unregister(*this);
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
  v("speed", speed, Range{0, 1000});
  v("angularSpeed", angularSpeed, Range{0, 1e5});
  v("acceleration", acceleration, Range{0, 1e5});
  v("stoppingDistance", stoppingDistance, Range{0, 1000});
  v("radius", radius, Range::Positive(100));
  v("height", height, Range::Positive(100));
}

void NavMeshAgent::OnEnable() {
  // Registering twice would list the agent twice, while listIndex_ can only remember the later
  // slot.
  if (!system_) GetScene().GetSystem<NavigationSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!system_ || crowdId_ < 0) return false;
  // Field edits made since the last step reach the crowd before the new destination does.
  system_->ApplySettings(*this);
  return system_->GetCrowd()->SetDestination(crowdId_, target);
}

void NavMeshAgent::ResetPath() {
  if (system_ && crowdId_ >= 0) system_->GetCrowd()->ClearDestination(crowdId_);
}

// CanPlace runs before anything moves, so a refused warp leaves both agent and object where they
// were.
bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!system_ || crowdId_ < 0) return false;
  nav_detail::Crowd& crowd = *system_->GetCrowd();
  if (!crowd.CanPlace(position)) return false;
  crowd.Teleport(crowdId_, position);
  // The object takes the crowd's resulting position, which may differ from the one asked for.
  GetGameObject().SetPosition(crowd.Position(crowdId_));
  // Records the new transform version; otherwise the next step would take this move for one made
  // by hand and teleport the agent again.
  NavigationSystem::MarkPlaced(*this);
  return true;
}

bool NavMeshAgent::HasPath() const {
  return system_ && crowdId_ >= 0 && system_->GetCrowd()->HasPath(crowdId_);
}

float NavMeshAgent::RemainingDistance() const {
  return HasPath() ? system_->GetCrowd()->RemainingDistance(crowdId_) : 0.0f;
}

glm::vec3 NavMeshAgent::Velocity() const {
  if (!system_ || crowdId_ < 0) return glm::vec3(0.0f);
  return system_->GetCrowd()->Velocity(crowdId_);
}

glm::vec3 NavMeshAgent::Destination() const {
  // A negative id means there is no crowd to ask, so GetCrowd() must not be dereferenced.
  if (!system_ || crowdId_ < 0) return GetGameObject().Position();
  return HasPath() ? system_->GetCrowd()->Destination(crowdId_) : GetGameObject().Position();
}

bool NavMeshAgent::IsOnNavMesh() const {
  return system_ && crowdId_ >= 0 && system_->GetCrowd()->OnMesh(crowdId_);
}

}  // namespace ink
