#pragma once
// Names the platform's components for content.

namespace ink {

class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace ink
