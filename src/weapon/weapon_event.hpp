#pragma once
// The weapon-ready event: its listeners receive the root of a finished weapon.

#include "engine/core/event.hpp"
#include "engine/core/fields.hpp"

namespace ink {

class GameObject;

class WeaponEvent : public Event<GameObject*> {};

// Listed as a component field only so that it learns its name (the trace names it).
template <>
struct FieldTraits<WeaponEvent> : FieldTraits<Event<GameObject*>> {};

}  // namespace ink
