/*
 * Records which cage holds a captive and whether it follows the player; setting either moves
 * nothing.
 */
#include "src/enemies/baby.hpp"

#include "engine/navigation/nav_mesh_agent.hpp"
#include "src/enemies/baby_cage.hpp"

namespace ink::game {

void Baby::VisitFields(FieldVisitor& v) {
  v("agent", agent);
}

void Baby::FollowPlayer() {
  followingPlayer_ = true;
}

void Baby::SetBabyCage(BabyCage* cage) {
  babyCage_ = cage;
}

}  // namespace ink::game
