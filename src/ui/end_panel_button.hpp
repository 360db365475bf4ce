#pragma once
// The end screens have one button each; content cannot bind a method, so the panel finds the
// button below it and connects it to its handler.

#include <functional>

#include "engine/core/game_object.hpp"

namespace ink::game {

// Adds `handler` to the onClick of the first Button on `panel` or below it (inactive ones too).
// Returns false when there is none.
bool ConnectFirstButton(GameObject& panel, std::function<void()> handler);

}  // namespace ink::game
