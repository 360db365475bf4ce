#pragma once
// Names content uses for the gun and its aiming aids.

namespace ink {
class ComponentRegistry;
}  // namespace ink

namespace ink::game {

// Registers Gun, Bullet, MakeHandLookAtSomething, PlayerRotation and NonStickyLimb, with the
// operations content may bind.
void RegisterGunComponents(ComponentRegistry& registry);

}  // namespace ink::game
