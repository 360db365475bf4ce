#pragma once
// The directional light: it shines along its object's forward. The first enabled light of the
// scene lights every lit material; its ambient colour fills the unlit side.
#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace ink {

class Light final : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

  void VisitFields(FieldVisitor& v) override {
    v("color", color);
    v("intensity", intensity, Range{0, 100});
    v("ambientColor", ambientColor);
  }
};

}  // namespace ink
