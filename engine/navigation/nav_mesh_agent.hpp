#pragma once
// A character that walks the scene's navigation mesh: it heads for a destination around
// obstacles and other agents, moving its object and turning it toward where it is going.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace ink {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  // Scene fields; changes take effect at the next navigation step.
  float speed = 3.5f;             // metres per second
  float angularSpeed = 120.0f;    // degrees per second
  float acceleration = 8.0f;      // metres per second squared
  float stoppingDistance = 0.0f;  // arrives when the path left is this short
  float radius = 0.5f;
  float height = 2.0f;
  // A stopped agent slows to a halt and keeps its path; clearing the flag walks on.
  bool isStopped = false;

  ~NavMeshAgent() override;
  void VisitFields(FieldVisitor& v) override;
  // Enabled agents join the crowd where their object stands; disabled ones leave it, and
  // their object is free to be moved by hand.
  void OnEnable() override;
  void OnDisable() override;

  // Heads for the navigable point near target; false (nothing changes) when the target is
  // off the mesh, or the agent is disabled or not on a mesh.
  bool SetDestination(const glm::vec3& target);
  // Forgets the destination; the agent slows to a halt.
  void ResetPath();
  // Moves the agent and its object to the navigable point nearest to position, keeping its
  // destination; false when there is none close by.
  bool Warp(const glm::vec3& position);

  // Has a destination it has not yet reached.
  bool HasPath() const;
  // Length of the path still to walk (0 without one).
  float RemainingDistance() const;
  glm::vec3 Velocity() const;
  glm::vec3 Destination() const;
  bool IsOnNavMesh() const;

 private:
  friend class NavigationSystem;
  // The values last handed to the crowd, to notice field changes.
  struct Applied {
    float speed, acceleration, stoppingDistance, radius, height;
    bool isStopped;
    bool operator==(const Applied&) const = default;
  };
  Applied Wanted() const {
    return {speed, acceleration, stoppingDistance, radius, height, isStopped};
  }

  NavigationSystem* system_ = nullptr;  // set while enabled; the system outlives scene objects
  size_t listIndex_ = 0;
  int crowdId_ = -1;  // -1 while there is no mesh
  Applied applied_{};
  uint64_t placedVersion_ = 0;  // the object's transform version right after the system moved it
  // What the last step handed the object: the same again onto an untouched object changes nothing.
  glm::vec3 placedPosition_{0.0f};
  glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool placedByStep_ = false;
};

}  // namespace ink
