#pragma once
// Helpers of the DO... functions: value tweens tied to a scene object or component. Private to
// engine/tween.

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/tween/detail/handles.hpp"
#include "engine/tween/detail/tween_core.hpp"
#include "engine/tween/tween_system.hpp"

namespace ink::tween_detail {

// The runner of the engine that `target` (a scene object or a component in a scene) lives in.
TweenSystem& SystemOf(const Object& target);

// A value tween of `target` that dies with it.
template <class T>
std::shared_ptr<ValueCore<T>> MakeTargeted(const Object& target, std::function<T()> get,
                                           std::function<void(const T&)> set, const T& end,
                                           float duration) {
  auto core = std::make_shared<ValueCore<T>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->given = end;
  core->duration = duration > 0 ? duration : 0;
  core->hasTarget = true;
  core->targetKey = &target;
  core->targetAlive = target.weak_from_this();
  return core;
}

template <class T>
Tween Start(const Object& target, std::shared_ptr<ValueCore<T>> core) {
  return Runner::Play(SystemOf(target), std::move(core));
}

}  // namespace ink::tween_detail
