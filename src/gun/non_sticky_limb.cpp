/*
 * Saves the local position in Start and writes it back each Update, leaving rotation alone.
 */
#include "src/gun/non_sticky_limb.hpp"

#include "engine/core/game_object.hpp"

namespace ink::game {

void NonStickyLimb::Start() {
  startPosition = GetGameObject().LocalPosition();
}

void NonStickyLimb::Update() {
  GetGameObject().SetLocalPosition(startPosition);
}

}  // namespace ink::game
