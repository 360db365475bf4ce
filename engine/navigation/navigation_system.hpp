#pragma once
// The navigation of one scene: its navigation mesh, built from the placed layout, and the crowd
// of agents walking it. Agents move in the after-update phase, after the every-frame hooks.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_sources.hpp"

namespace ink {

class GameObject;
class NavMeshAgent;
class Scene;
namespace nav_detail {
class Crowd;
class NavMeshData;
}  // namespace nav_detail

class NavigationSystem : public System {
 public:
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;

  // Builds the mesh for a layout, replacing the previous one; enabled agents are placed on the
  // new mesh where their objects stand, without destinations. On failure the scene has no mesh
  // and the reason (one line naming the layout) is logged and kept in LastError().
  bool Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings = {});
  // Builds from the boxes of every active NavMeshSource at or under layoutRoot.
  bool BuildFromLayout(const GameObject& layoutRoot, const NavMeshBuildSettings& settings = {});
  // Drops the mesh; agents stay registered and are placed again by the next build.
  void Clear();

  bool HasMesh() const { return mesh_ != nullptr; }
  const std::string& LastError() const { return lastError_; }
  // The navigable point nearest to position within maxDistance.
  bool SamplePosition(const glm::vec3& position, float maxDistance, NavMeshHit& hit) const;

  // Moves and turns the agents by one frame.
  void AfterUpdate(float dt);
  void Run(Phase, float dt) override { AfterUpdate(dt); }

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Place(NavMeshAgent& agent);
  void ApplySettings(NavMeshAgent& agent);
  static void MarkPlaced(NavMeshAgent& agent);
  nav_detail::Crowd* GetCrowd() const { return crowd_.get(); }

  Scene& scene_;
  std::unique_ptr<nav_detail::NavMeshData> mesh_;
  std::unique_ptr<nav_detail::Crowd> crowd_;  // walks mesh_, so declared after it
  std::vector<NavMeshAgent*> agents_;         // enabled agents; each unregisters on disable
  std::string lastError_;
};

}  // namespace ink
