#pragma once
// Names content uses for the weapon components.

namespace ink {
class ComponentRegistry;
}  // namespace ink

namespace ink::game {

// Registers WeaponBuilder, DrawLineRenderer and Weapon under their class names.
void RegisterWeaponComponents(ComponentRegistry& registry);

}  // namespace ink::game
