#pragma once
// Registers the player's components under the names content uses.

namespace ink {
class ComponentRegistry;
}  // namespace ink

namespace ink::game {

void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace ink::game
