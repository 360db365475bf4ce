#pragma once
// Names content uses for the navigation components.

namespace ink {

class ComponentRegistry;

// Registers NavMeshAgent and NavMeshSource under their class names.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace ink
