#pragma once
// Circles its own object around a target, about the world's vertical axis, at 20 degrees a second.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class RotateAroundIt : public Component {
 public:
  static constexpr float kDegreesPerSecond = 20.0f;

  Ref<GameObject> target;

  void VisitFields(FieldVisitor& v) override { v("target", target); }
  void Update() override;
};

}  // namespace ink::game
