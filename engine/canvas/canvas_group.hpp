#pragma once
// Opacity and interaction switches for a whole subtree of a canvas. Groups nest: opacities
// multiply down the hierarchy, and any group above that is not interactable (or does not block
// ray casts) turns that off for everything below it. Disabled groups have no effect.

#include "engine/core/component.hpp"

namespace ink {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  void VisitFields(FieldVisitor& v) override {
    v("alpha", alpha, Range{0, 1});
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }
};

// The product of the alphas of the enabled groups on `object` and its ancestors.
float GroupAlpha(const GameObject& object);
// False when an enabled group on `object` or above is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
// False when an enabled group on `object` or above does not block ray casts.
bool GroupsAllowRaycasts(const GameObject& object);

}  // namespace ink
