#pragma once
// Easing curves: map the share of a tween's time that has passed (0..1) to the share of the way
// from the start to the end value. Every curve gives exactly 0 at 0 and exactly 1 at 1.

namespace ink {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default
  InOutQuad,
  OutCubic,
  InOutSine,
  OutBack,    // overshoots, then settles; parameter: the overshoot (1.70158 by default)
  OutBounce,  // bounces on the end value like a dropped ball
  Flash,      // flashes between start and end, resting on the end; parameter: number of flashes
};

inline constexpr float kDefaultBackOvershoot = 1.70158f;
// Start to end, back, and to the end again.
inline constexpr int kDefaultFlashCount = 3;

// The curve at t (clamped to 0..1). `parameter` <= 0 takes the curve's default; a flash count is
// rounded to the nearest odd number so that the last flash ends on the end value.
float Evaluate(Ease ease, float t, float parameter = 0.0f);

}  // namespace ink
