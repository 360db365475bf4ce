/*
 * Ties component classes to the strings content finds them by, together with the operations it may
 * bind. Content refers to these strings, not to the C++ names, so changing one here breaks the
 * content that still uses the old spelling.
 */
#include "src/gun/gun_components.hpp"

#include "engine/core/registry.hpp"
#include "src/gun/bullet.hpp"
#include "src/gun/gun.hpp"
#include "src/gun/make_hand_look_at_something.hpp"
#include "src/gun/non_sticky_limb.hpp"
#include "src/gun/player_rotation.hpp"

namespace ink::game {

void RegisterGunComponents(ComponentRegistry& registry) {
  registry.Add<Gun>("Gun")
      .Operation("StartShooting", &Gun::StartShooting)
      .Operation("StopShooting", &Gun::StopShooting)
      .Operation("Idle", &Gun::Idle);
  registry.Add<Bullet>("Bullet").Operation("ResetBullet", &Bullet::ResetBullet);
  registry.Add<MakeHandLookAtSomething>("MakeHandLookAtSomething")
      .Operation("cHANGETRANSFORM", &MakeHandLookAtSomething::cHANGETRANSFORM);
  registry.Add<PlayerRotation>("PlayerRotation");
  registry.Add<NonStickyLimb>("NonStickyLimb");
}

}  // namespace ink::game
