#pragma once
// A headless engine with one screen-space canvas and helpers to lay out rectangles and to press
// and release the pointer.

#include <gtest/gtest.h>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_system.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"

namespace ink::test {

struct RectPlacement {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

class CanvasFixture : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* canvasObject = engine.ActiveScene().CreateObject("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();

  CanvasSystem& System() { return engine.ActiveScene().GetSystem<CanvasSystem>(); }

  // A rectangle object below `parent` (the canvas when none), with component T when given.
  template <class T = RectTransform>
  T* Element(const char* name, const RectPlacement& placement, GameObject* parent = nullptr) {
    GameObject* o = engine.ActiveScene().CreateObject(name, parent ? parent : canvasObject);
    RectTransform* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(placement.anchorMin, placement.anchorMax);
    rect->SetPivot(placement.pivot);
    rect->SetSizeDelta(placement.size);
    rect->SetAnchoredPosition(placement.position);
    if constexpr (std::is_same_v<T, RectTransform>) {
      return rect;
    } else {
      return o->AddComponent<T>();
    }
  }

  void Press(glm::vec2 p) {
    engine.GetInput().Push({PointerEvent::Type::Press, p});
    engine.Frame();
  }
  void Release(glm::vec2 p) {
    engine.GetInput().Push({PointerEvent::Type::Release, p});
    engine.Frame();
  }
};

}  // namespace ink::test
