/*
 * Adds the navigation component types to a registry; content refers to them by these strings, so
 * spelling matters.
 */
#include "engine/navigation/navigation_components.hpp"

#include "engine/core/registry.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_source.hpp"

namespace ink {

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Add<NavMeshAgent>("NavMeshAgent");
  registry.Add<NavMeshSource>("NavMeshSource");
}

}  // namespace ink
