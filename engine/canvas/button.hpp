#pragma once
// Buttons and pointer hooks of the canvas. A press and a release over the same button (the
// topmost element under the pointer, or the nearest object above it that carries a button) click
// it once, if the button and every canvas group above it are interactable at the release.
// Content binds a click to named operations like any other event:
//   "onClick": [{"target": "#canvas", "component": "UIManager", "operation": "PlayReward",
//                "argument": 5}]

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ink {

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;

  // Active, enabled, interactable, and no canvas group above forbids interaction.
  bool IsInteractable() const;

  void VisitFields(FieldVisitor& v) override {
    v("interactable", interactable);
    v("onClick", onClick);
  }
};

// Implemented by components that want the pointer's press: called, with the press position in
// pixels, on the enabled components of the topmost element under the pointer or, when it has
// none, of the nearest object above it that has one.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(glm::vec2 position) = 0;
};

}  // namespace ink
