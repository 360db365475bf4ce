#include "src/pools/destroy_after.hpp"

#include "engine/core/engine.hpp"

namespace ink {

void DestroyAfter::DestroyAfter1(float howmuchtime) {
  engine().Destroy(&gameObject(), howmuchtime);
}

}  // namespace ink
