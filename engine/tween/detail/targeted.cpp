/*
 * Finds the tween runner of the engine a target lives in, and ends that target's tweens through
 * it.
 */
#include "engine/tween/detail/targeted.hpp"

#include <cassert>

#include "engine/core/engine.hpp"

namespace ink::tween_detail {

TweenSystem& SystemOf(const Object& target) {
  if (const auto* component = dynamic_cast<const Component*>(&target))
    return component->GetEngine().GetSystem<TweenSystem>();
  const auto* object = dynamic_cast<const GameObject*>(&target);
  assert(object && object->GetScene() && "tween targets live in a scene");
  return object->GetScene()->GetEngine().GetSystem<TweenSystem>();
}

}  // namespace ink::tween_detail

namespace ink {

int KillTweensOf(Object* target) {
  if (!target) return 0;
  // The key is the target's address as an Object, the same one MakeTargeted stores.
  return tween_detail::SystemOf(*target).KillTweensOf(static_cast<const Object*>(target));
}

}  // namespace ink
