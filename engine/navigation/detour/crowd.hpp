#pragma once
// Private: the agents walking one navigation mesh, on top of DetourCrowd. Adds what the crowd
// lacks: stable agent ids, arrival within a stopping distance, a stop flag that keeps the
// destination, teleporting, and growing past the first capacity.

#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <glm/vec3.hpp>

#include "engine/navigation/detour/nav_mesh_data.hpp"

namespace ink::nav_detail {

struct CrowdAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;  // arrived once the path left is this short
};

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

class Crowd {
 public:
  using AgentId = int;
  static constexpr AgentId kNoAgent = -1;

  // The mesh must outlive the crowd.
  explicit Crowd(const NavMeshData& mesh, int initialCapacity = 64);

  // Places an agent at the mesh point nearest to position (it stays put if there is none).
  AgentId AddAgent(const glm::vec3& position, const CrowdAgentParams& params);
  void RemoveAgent(AgentId id);
  void SetParams(AgentId id, const CrowdAgentParams& params);

  // Heads for the mesh point near target; false (and no change) when the target or the agent
  // is off the mesh.
  bool SetDestination(AgentId id, const glm::vec3& target);
  void ClearDestination(AgentId id);
  // A stopped agent slows to a halt and keeps its destination; clearing the stop resumes it.
  void SetStopped(AgentId id, bool stopped);
  // Moves the agent to the mesh point nearest to position, keeping its destination; off the
  // mesh it stays where it is put and waits to be moved back. False when off the mesh.
  bool Teleport(AgentId id, const glm::vec3& position);
  // A mesh point lies close enough to position to place an agent there.
  bool CanPlace(const glm::vec3& position) const;

  void Update(float dt);

  glm::vec3 Position(AgentId id) const;
  glm::vec3 Velocity(AgentId id) const;
  bool OnMesh(AgentId id) const;
  bool Stopped(AgentId id) const { return slots_[id].stopped; }
  // True from a successful SetDestination until arrival (or ClearDestination).
  bool HasPath(AgentId id) const { return slots_[id].pursuing; }
  const glm::vec3& Destination(AgentId id) const { return slots_[id].destination; }
  // Length of the path still to walk; 0 with no path. Straight-line while a path is pending
  // or the agent is stopped.
  float RemainingDistance(AgentId id) const;
  int AgentCount() const { return agentCount_; }

 private:
  struct Slot {
    bool used = false;
    int index = -1;  // in the dtCrowd
    CrowdAgentParams params;
    glm::vec3 destination{0.0f};
    dtPolyRef destinationRef = 0;
    bool pursuing = false;
    bool stopped = false;
    bool finalApproach = false;   // close to the end, walking straight in
    bool standingApplied = true;  // the crowd has it as standing (see Standing)
  };
  // No destination to walk to, or stopped on the way.
  static bool Standing(const Slot& slot) { return !slot.pursuing || slot.stopped; }
  // Hands the crowd the agent's settings when how it moves (standing, walking, walking straight
  // in) has changed.
  void ApplyMode(Slot& slot, bool finalApproach);

  dtCrowdAgentParams DetourParams(const Slot& slot) const;
  const dtCrowdAgent& Agent(const Slot& slot) const;
  void RequestMove(const Slot& slot);
  // The crowd is already walking the slot's agent to that point.
  bool HeadingFor(const Slot& slot, const NearestPoint& target) const;
  bool PlaceAgent(Slot& slot, const glm::vec3& position);
  void Regrow(int capacity, float maxRadius);

  const NavMeshData& mesh_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_ = 0;
  float maxRadius_ = 0.0f;
  std::vector<Slot> slots_;
  std::vector<AgentId> freeIds_;
  int agentCount_ = 0;
};

}  // namespace ink::nav_detail
