#pragma once
// What a navigation mesh is built from: the walkable geometry of one layout, the obstacles
// carved out of it, and the agent dimensions the walkable area is shaped for.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace ink {

// Agent dimensions and voxel resolution baked into one navigation mesh. Every agent walks the
// same mesh, so its walkable area keeps agentRadius away from walls and obstacles.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;   // highest step an agent walks up, metres
  float agentMaxSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.2f;        // horizontal voxel size, metres
  float cellHeight = 0.1f;      // vertical voxel size, metres
};

// A box in some object's space (center and size in that space), placed in the world by
// localToWorld. A walkable box is solid ground whose upward faces agents walk on; an obstacle
// box is solid that agents walk around.
struct NavMeshBox {
  glm::mat4 localToWorld{1.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  bool walkable = true;
  std::string name;  // the object it comes from, named in build errors
};

// World-space geometry of one layout. Walkable triangles are floor surfaces: their winding does
// not matter (each is turned to face up) but slopes steeper than agentMaxSlope stay unwalkable.
// Obstacle triangles are solid that no agent stands on.
struct NavMeshSources {
  std::string layoutName;  // named in build errors
  std::vector<glm::vec3> walkableVertices;
  std::vector<uint32_t> walkableIndices;  // three per triangle
  std::vector<glm::vec3> obstacleVertices;
  std::vector<uint32_t> obstacleIndices;  // three per triangle
  std::vector<NavMeshBox> boxes;

  void AddBox(const NavMeshBox& box) { boxes.push_back(box); }
  bool Empty() const { return walkableIndices.empty() && obstacleIndices.empty() && boxes.empty(); }
};

}  // namespace ink
