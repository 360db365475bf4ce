#pragma once
// A hand rig on a character's animator: each hand with a target reaches for it, its weight
// easing in through the animator's "HandWeightR" / "HandWeightL"; a hand without one hangs free.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class Animator;
}  // namespace ink

namespace ink::game {

class MakeHandLookAtSomething : public Component {
 public:
  static constexpr float kWeightDampTime = 0.1f;

  Ref<Animator> anim;
  Ref<GameObject> Tmin;   // the right hand's target, or none
  Ref<GameObject> TminL;  // the left hand's target, or none
  float SPEED = 1.0f;     // scales the time step of the weights' approach

  void VisitFields(FieldVisitor& v) override;
  void OnAnimatorIK(int layer) override;

  // Drops one hand's weight at once: the left when WHERE is 1, otherwise the right.
  void cHANGETRANSFORM(int WHERE);
};

}  // namespace ink::game
