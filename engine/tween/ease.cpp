/*
 * Turns a time share into an eased share without keeping any state. Evaluate settles both ends
 * first, so the formulas, including the helpers OutBounce and Flash, see only t strictly between 0
 * and 1.
 */
#include "engine/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace ink {

namespace {

// Four parabolas of equal steepness; n is d squared, so the first reaches 1 at t = 1 / d. For t =
// 0.5 the second gives 7.5625 * 0.04545 squared + 0.75, about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// A triangle wave over an odd number of legs: 0 -> 1 -> 0 -> ... -> 1.
float Flash(float t, float flashes) {
  int legs = flashes > 0 ? static_cast<int>(std::lround(flashes)) : kDefaultFlashCount;
  if (legs < 1) legs = 1;
  // An even count goes up (4 becomes 5), since an even number of legs would end at 0. With 3 legs,
  // t = 0.4 is phase 1.2, and the falling leg 1 gives 0.8.
  if (legs % 2 == 0) ++legs;
  const float phase = t * static_cast<float>(legs);
  const float leg = std::floor(phase);
  const float along = phase - leg;
  return static_cast<int>(leg) % 2 == 0 ? along : 1.0f - along;
}

}  // namespace

float Evaluate(Ease ease, float t, float parameter) {
  // The negated test also sends NaN to 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      const float s = parameter > 0.0f ? parameter : kDefaultBackOvershoot;
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::Flash:
      return Flash(t, parameter);
  }
  return t;
}

}  // namespace ink
