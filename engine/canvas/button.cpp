/*
 * Combines the button's own state with the canvas groups around it.
 */
#include "engine/canvas/button.hpp"

#include "engine/canvas/canvas_group.hpp"

namespace ink {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetGameObject());
}

}  // namespace ink
