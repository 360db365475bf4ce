// DetourCrowd with stable ids, arrival, stop and teleport.

#include "engine/navigation/detour/crowd.hpp"

#include <algorithm>
#include <cassert>

#include <DetourCommon.h>
#include <glm/geometric.hpp>

namespace ink::nav_detail {
namespace {

// Detour approaches the end of a path ever more slowly; this close counts as there.
constexpr float kArrivalEpsilon = 0.05f;
// Within this many radii of the end Detour slows the agent down: it walks straight in there.
constexpr float kFinalApproachRadii = 2.0f;
// A standing agent looks for neighbours this far past the widest touching distance.
constexpr float kStandingReach = 0.5f;

glm::vec3 ToVec(const float* v) {
  return glm::vec3(v[0], v[1], v[2]);
}

// Low-cost adaptive sampling: the crowd of a level has to fit a frame with room to spare.
dtObstacleAvoidanceParams AvoidanceParams() {
  dtObstacleAvoidanceParams params{};
  params.velBias = 0.5f;
  params.weightDesVel = 2.0f;
  params.weightCurVel = 0.75f;
  params.weightSide = 0.75f;
  params.weightToi = 2.5f;
  params.horizTime = 2.5f;
  params.gridSize = 33;
  params.adaptiveDivs = 5;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 1;
  return params;
}

}  // namespace

Crowd::Crowd(const NavMeshData& mesh, int initialCapacity) : mesh_(mesh) {
  Regrow(std::max(initialCapacity, 1), mesh.Settings().agentRadius);
}

void Crowd::Regrow(int capacity, float maxRadius) {
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  const bool ready = crowd && crowd->init(capacity, maxRadius, mesh_.Mesh());
  assert(ready && "out of memory for the crowd");
  if (!ready) return;
  const dtObstacleAvoidanceParams avoidance = AvoidanceParams();
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  *crowd->getEditableFilter(0) = mesh_.Filter();

  // Carry every agent over with its position, velocity and destination.
  std::unique_ptr<dtCrowd, CrowdDeleter> old = std::move(crowd_);
  crowd_ = std::move(crowd);
  capacity_ = capacity;
  maxRadius_ = maxRadius;
  for (Slot& slot : slots_) {
    if (!slot.used) continue;
    const dtCrowdAgent* before = old->getAgent(slot.index);
    const dtCrowdAgentParams params = DetourParams(slot);
    slot.index = crowd_->addAgent(before->npos, &params);
    dtCrowdAgent* after = crowd_->getEditableAgent(slot.index);
    dtVcopy(after->vel, before->vel);
    if (slot.pursuing && !slot.stopped) RequestMove(slot);
  }
}

dtCrowdAgentParams Crowd::DetourParams(const Slot& slot) const {
  const CrowdAgentParams& params = slot.params;
  dtCrowdAgentParams detour{};
  detour.radius = params.radius;
  detour.height = params.height;
  detour.maxAcceleration = params.acceleration;
  detour.maxSpeed = params.speed;
  detour.collisionQueryRange = params.radius * 12.0f;
  detour.pathOptimizationRange = params.radius * 30.0f;
  // No separation steering: it holds agents in a group short of their destinations. Velocity
  // sampling and collision resolution still keep them apart.
  detour.separationWeight = 0.0f;
  detour.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE;
  // Velocity sampling reads a neighbour standing a little past the destination as a coming
  // collision and picks standing still; on the final approach the agent walks straight in
  // (the crowd's collision step still keeps bodies apart).
  if (slot.finalApproach) detour.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  // A standing agent (no destination, or stopped) only keeps its place: no velocity planning, and
  // neighbours only as far as bodies can touch, for the collision step. Walkers still steer
  // around it.
  if (Standing(slot)) {
    detour.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    detour.collisionQueryRange = params.radius + maxRadius_ + kStandingReach;
  }
  detour.obstacleAvoidanceType = 0;
  detour.queryFilterType = 0;
  return detour;
}

const dtCrowdAgent& Crowd::Agent(const Slot& slot) const {
  return *crowd_->getAgent(slot.index);
}

void Crowd::RequestMove(const Slot& slot) {
  crowd_->requestMoveTarget(slot.index, slot.destinationRef, &slot.destination.x);
}

Crowd::AgentId Crowd::AddAgent(const glm::vec3& position, const CrowdAgentParams& params) {
  if (agentCount_ == capacity_ || params.radius > maxRadius_) {
    Regrow(agentCount_ == capacity_ ? capacity_ * 2 : capacity_,
           std::max(maxRadius_, params.radius));
  }
  AgentId id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<AgentId>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[id];
  slot = Slot{};
  slot.used = true;
  slot.params = params;
  PlaceAgent(slot, position);
  ++agentCount_;
  return id;
}

bool Crowd::PlaceAgent(Slot& slot, const glm::vec3& position) {
  slot.finalApproach = false;
  slot.standingApplied = Standing(slot);
  const dtCrowdAgentParams params = DetourParams(slot);
  slot.index = crowd_->addAgent(&position.x, &params);
  assert(slot.index >= 0 && "crowd capacity is grown before adding");
  return OnMesh(static_cast<AgentId>(&slot - slots_.data()));
}

void Crowd::RemoveAgent(AgentId id) {
  Slot& slot = slots_[id];
  if (!slot.used) return;
  crowd_->removeAgent(slot.index);
  slot = Slot{};
  freeIds_.push_back(id);
  --agentCount_;
}

void Crowd::SetParams(AgentId id, const CrowdAgentParams& params) {
  Slot& slot = slots_[id];
  if (params.radius > maxRadius_) Regrow(capacity_, params.radius);
  slot.params = params;
  const dtCrowdAgentParams detour = DetourParams(slot);
  crowd_->updateAgentParameters(slot.index, &detour);
}

bool Crowd::SetDestination(AgentId id, const glm::vec3& target) {
  Slot& slot = slots_[id];
  if (!OnMesh(id)) return false;
  const auto nearest = mesh_.FindNearestInBox(target, ToVec(crowd_->getQueryHalfExtents()));
  if (!nearest) return false;
  if (slot.pursuing && !slot.stopped && HeadingFor(slot, *nearest)) return true;
  slot.destination = nearest->position;
  slot.destinationRef = nearest->ref;
  slot.pursuing = true;
  ApplyMode(slot, slot.finalApproach);
  if (!slot.stopped) RequestMove(slot);
  return true;
}

bool Crowd::HeadingFor(const Slot& slot, const NearestPoint& target) const {
  // Asking the crowd again for the point it already walks to would only make it drop its path
  // and plan it anew; it replans by itself when the path stops leading there.
  const dtCrowdAgent& agent = Agent(slot);
  const bool moving = agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
                      agent.targetState != DT_CROWDAGENT_TARGET_FAILED;
  return moving && agent.targetRef == target.ref && ToVec(agent.targetPos) == target.position;
}

void Crowd::ClearDestination(AgentId id) {
  Slot& slot = slots_[id];
  slot.pursuing = false;
  crowd_->resetMoveTarget(slot.index);
  ApplyMode(slot, false);
}

void Crowd::SetStopped(AgentId id, bool stopped) {
  Slot& slot = slots_[id];
  if (slot.stopped == stopped) return;
  slot.stopped = stopped;
  if (!slot.pursuing) return;
  ApplyMode(slot, false);
  if (stopped) {
    crowd_->resetMoveTarget(slot.index);
  } else {
    RequestMove(slot);
  }
}

void Crowd::ApplyMode(Slot& slot, bool finalApproach) {
  const bool standing = Standing(slot);
  if (finalApproach == slot.finalApproach && standing == slot.standingApplied) return;
  const bool setsOff = slot.standingApplied && !standing;
  slot.finalApproach = finalApproach;
  slot.standingApplied = standing;
  const dtCrowdAgentParams params = DetourParams(slot);
  crowd_->updateAgentParameters(slot.index, &params);
  // The walls it knows were gathered for a standing agent's short reach: gather them anew.
  if (setsOff) crowd_->getEditableAgent(slot.index)->boundary.reset();
}

bool Crowd::Teleport(AgentId id, const glm::vec3& position) {
  // DetourCrowd cannot move an agent: take it out and put it back.
  Slot& slot = slots_[id];
  crowd_->removeAgent(slot.index);
  const bool onMesh = PlaceAgent(slot, position);
  if (onMesh && slot.pursuing && !slot.stopped) RequestMove(slot);
  return onMesh;
}

bool Crowd::CanPlace(const glm::vec3& position) const {
  return mesh_.FindNearestInBox(position, ToVec(crowd_->getQueryHalfExtents())).has_value();
}

void Crowd::Update(float dt) {
  crowd_->update(dt, nullptr);
  for (Slot& slot : slots_) {
    if (!slot.used) continue;
    bool finalApproach = false;
    if (slot.pursuing && !slot.stopped) {
      const dtCrowdAgent& agent = Agent(slot);
      // Arrival only counts on a complete path; a partial one is replanned by the crowd.
      if (agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
          agent.corridor.getLastPoly() == slot.destinationRef) {
        const float remaining = RemainingDistance(static_cast<AgentId>(&slot - slots_.data()));
        if (remaining <= std::max(slot.params.stoppingDistance, kArrivalEpsilon)) {
          slot.pursuing = false;
          crowd_->resetMoveTarget(slot.index);
        } else {
          finalApproach = remaining < slot.params.radius * kFinalApproachRadii;
        }
      }
    }
    ApplyMode(slot, finalApproach);
  }
}

glm::vec3 Crowd::Position(AgentId id) const {
  return ToVec(Agent(slots_[id]).npos);
}

glm::vec3 Crowd::Velocity(AgentId id) const {
  return ToVec(Agent(slots_[id]).vel);
}

bool Crowd::OnMesh(AgentId id) const {
  return Agent(slots_[id]).state != DT_CROWDAGENT_STATE_INVALID;
}

float Crowd::RemainingDistance(AgentId id) const {
  const Slot& slot = slots_[id];
  if (!slot.pursuing) return 0.0f;
  const dtCrowdAgent& agent = Agent(slot);
  glm::vec3 from = ToVec(agent.npos);
  if (slot.stopped || agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
    return glm::distance(from, slot.destination);
  }
  float length = 0.0f;
  for (int i = 0; i < agent.ncorners; ++i) {
    const glm::vec3 corner = ToVec(&agent.cornerVerts[i * 3]);
    length += glm::distance(from, corner);
    from = corner;
  }
  const bool endInSight =
      agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endInSight) length += glm::distance(from, ToVec(agent.corridor.getTarget()));
  return length;
}

}  // namespace ink::nav_detail
