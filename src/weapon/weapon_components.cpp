/*
 * Registers the builder, the stroke line and the weapon root with the caller's registry, each
 * under its own type name.
 */
#include "src/weapon/weapon_components.hpp"

#include "engine/core/registry.hpp"
#include "src/weapon/draw_line_renderer.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {

void RegisterWeaponComponents(ComponentRegistry& registry) {
  registry.Add<WeaponBuilder>("WeaponBuilder");
  registry.Add<DrawLineRenderer>("DrawLineRenderer");
  registry.Add<Weapon>("Weapon");
}

}  // namespace ink::game
