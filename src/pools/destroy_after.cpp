/*
 * Asks the engine to destroy the component's own object after the given delay.
 */
#include "src/pools/destroy_after.hpp"

#include "engine/core/engine.hpp"

namespace ink::game {

void DestroyAfter::DestroyAfter1(float howmuchtime) {
  GetEngine().Destroy(&GetGameObject(), howmuchtime);
}

}  // namespace ink::game
