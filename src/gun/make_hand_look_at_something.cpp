/*
 * Eases each hand towards its target during the animator's IK pass, keeping the current weight in
 * an animator parameter between passes.
 */
#include "src/gun/make_hand_look_at_something.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/time.hpp"

namespace ink::game {

namespace {

void ReachFor(Animator& anim, AvatarIKGoal goal, const char* weight, GameObject* target,
              float step) {
  if (!target) {
    anim.SetFloat(weight, 0.0f);
    // The animator keeps a goal until told otherwise: without this the hand would stay on the
    // last target.
    anim.SetIKPositionWeight(goal, 0.0f);
    return;
  }
  // The damped write moves the parameter only part of the way to 1; reading it back gives the IK
  // goal that same partial weight. With SPEED 2 and a 0.02 s frame, step is 0.04 s.
  anim.SetFloat(weight, 1.0f, MakeHandLookAtSomething::kWeightDampTime, step);
  anim.SetIKPositionWeight(goal, anim.GetFloat(weight));
  anim.SetIKPosition(goal, target->Position());
}

}  // namespace

void MakeHandLookAtSomething::VisitFields(FieldVisitor& v) {
  v("anim", anim);
  v("Tmin", Tmin);
  v("TminL", TminL);
  v("SPEED", SPEED, Range{0, 1000});
}

void MakeHandLookAtSomething::OnAnimatorIK(int) {
  Animator* animator = anim.Get();
  if (!animator) return;
  const float step = Time().deltaTime * SPEED;
  ReachFor(*animator, AvatarIKGoal::RightHand, "HandWeightR", Tmin.Get(), step);
  ReachFor(*animator, AvatarIKGoal::LeftHand, "HandWeightL", TminL.Get(), step);
}

void MakeHandLookAtSomething::cHANGETRANSFORM(int WHERE) {
  // The target stays set, so a hand that still has one eases in again from zero on the next IK
  // pass.
  if (Animator* animator = anim.Get())
    animator->SetFloat(WHERE == 1 ? "HandWeightL" : "HandWeightR", 0.0f);
}

}  // namespace ink::game
