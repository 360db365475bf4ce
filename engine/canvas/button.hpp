#pragma once
// Buttons and pointer hooks of the canvas. A press and a release over the same button (the
// topmost element under the pointer, or the nearest object above it that carries a button) click
// it once, if the button and every canvas group above it are interactable at the release.
// Content binds clicks to named operations of components:
//   "onClickCalls": [{"target": "#canvas", "operation": "PlayReward", "argument": 5}]

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace ink {

// One operation a click calls: on every component of `target` that has it, with `argument`
// (a number, a flag, a text, or nothing). Numbers are read as floats and handed to an operation
// that takes an int when they are whole.
struct ButtonCall {
  Ref<GameObject> target;
  std::string operation;
  OperationArg argument;
};

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  std::vector<ButtonCall> onClickCalls;

  // Active, enabled, interactable, and no canvas group above forbids interaction.
  bool IsInteractable() const;
  // Runs the click: the listeners of onClick, then the content's calls in their order. A call
  // that names no operation of its target, or passes the wrong kind of value, is a warning.
  void Click();

  void VisitFields(FieldVisitor& v) override {
    v("interactable", interactable);
    v("onClick", onClick);
    v("onClickCalls", onClickCalls);
  }

 private:
  void Call(const ButtonCall& call);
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

template <>
struct ink::FieldTraits<ink::ButtonCall> {
  static void Read(ink::ButtonCall& f, const FieldValue& v, LoadContext& ctx);
  static void Copy(ink::ButtonCall& dst, const ink::ButtonCall& src, CopyContext& ctx);
};
