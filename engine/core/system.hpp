#pragma once
// Scene-level and engine-level systems (physics world, navigation, renderer, tweens): they get
// their turn at fixed points of the frame. Every hook is optional.

namespace ink {

class System {
 public:
  virtual ~System() = default;
  // Frame step 2, once per physics step, after the every-physics-step hooks and the routines
  // waiting for the step: run one simulation step and report its contacts.
  virtual void FixedStep(float /*dt*/) {}
  // Frame step 5, after every-frame hooks and routines (navigation agents move here).
  virtual void AfterUpdate(float /*dt*/) {}
  // Frame step 6: tweens advance and run their callbacks.
  virtual void Tweens(float /*dt*/) {}
  // Frame step 7: animation controllers evaluate and call inverse-kinematics hooks.
  virtual void Animate(float /*dt*/) {}
  // Frame step 9: draw (windowed or when a picture is wanted).
  virtual void Render() {}
};

}  // namespace ink
