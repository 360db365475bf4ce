#pragma once
// The body turner of a character: every physics step it picks the nearest living enemy inside
// its view cone, within a sphere ahead of it, and turns towards it on the ground plane; with none
// in sight it turns back to its rest rotation.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class PlayerRotation : public Component {
 public:
  // An enemy this close to the cone's edge (degrees) counts as on it, and the edge is outside:
  // rounding must not decide whether an enemy on the edge is seen.
  static constexpr float kConeEdgeDegrees = 1e-3f;

  float HowmuchForward = 0.0f;  // the search sphere's centre lies this far ahead
  float turnSpeed = 0.0f;       // degrees per second
  float Radius = 0.0f;
  float viewAngle = 90.0f;  // the full angle of the view cone, degrees
  Ref<GameObject> WhatToFollow;

  void VisitFields(FieldVisitor& v) override;
  void FixedUpdate() override;

  // The nearest living enemy in sight now (the first found among equally near ones), or nullptr.
  GameObject* FindTarget() const;
};

}  // namespace ink::game
