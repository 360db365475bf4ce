#pragma once
// The weapon-ready event: its listeners receive the root of a finished weapon.

#include "engine/core/event.hpp"
#include "engine/core/fields.hpp"

namespace ink {
class GameObject;
}  // namespace ink

namespace ink::game {

class WeaponEvent : public Event<GameObject*> {};

}  // namespace ink::game

// Listed as a component field only so that it learns its name (the trace names it).
template <>
struct ink::FieldTraits<ink::game::WeaponEvent> : ink::FieldTraits<ink::Event<ink::GameObject*>> {};
