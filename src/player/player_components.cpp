/*
 * Binds name strings to the component types and, for PlayerControl and Hand, also to methods; the
 * strings stand apart from the C++ names, so renaming a class leaves content working while
 * changing a string does not.
 */
#include "src/player/player_components.hpp"

#include "engine/core/registry.hpp"
#include "src/coins/coin.hpp"
#include "src/player/hand.hpp"
#include "src/player/player_control.hpp"
#include "src/player/slot.hpp"

namespace ink::game {

void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Add<PlayerControl>("PlayerControl")
      .Operation("EnableFov1", &PlayerControl::EnableFov1)
      .Operation("FaceCamera", &PlayerControl::FaceCamera);
  registry.Add<Hand>("Hand")
      .Operation("Throw", &Hand::Throw)
      .Operation("OnThrowComplete", &Hand::OnThrowComplete);
  registry.Add<Slot>("Slot");
  registry.Add<Seat>("Seat");
  registry.Add<Coin>("Coin");
}

}  // namespace ink::game
