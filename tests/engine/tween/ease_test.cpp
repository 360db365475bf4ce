/*
 * Checks the easing curves as plain functions from time to progress, without an engine or a
 * running tween. A table pins the ends and two inner points of the listed curves, and further
 * tests cover what two points cannot show: the overshoot of OutBack and the swings of Flash. The
 * optional third argument sets the size of the overshoot for OutBack and the number of legs for
 * Flash.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ink {
namespace {

TEST(EaseTest, CurvesStartAndEndExactlyAndPassTheirKnownPoints) {
  struct Case {
    Ease ease;
    float quarter, half;
  };
  // Expected values are spelled out from the formulas. OutCubic at a quarter is 1 - 0.75^3 =
  // 0.578125, and OutBounce at a half is already on its second arc, which gives 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},
      {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::OutCubic, 1.0f - 0.421875f, 0.875f},
      {Ease::InOutSine, 0.5f * (1.0f - std::cos(3.14159265f * 0.25f)), 0.5f},
      {Ease::OutBack, 1.0f + 2.70158f * -0.421875f + 1.70158f * 0.5625f,
       1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::OutBounce, 7.5625f * 0.0625f,
       7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
      // Three legs: up by t = 1/3, down by 2/3, up again by 1.
      {Ease::Flash, 0.75f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly, and times outside 0 to 1 clamp to them, OutBack included.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  }
}

TEST(EaseTest, OutBackOvershootsTheEndBeforeSettling) {
  float peak = 0.0f;
  for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  // At the halfway point an overshoot of 4 gives 1.375 against about 1.088 by default.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.5f, 4.0f), Evaluate(Ease::OutBack, 0.5f));
}

TEST(EaseTest, FlashSwingsBackAndForthAndAlwaysRestsOnTheEnd) {
  // The default three legs touch the end, the start, then the end again.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3.0f), 0.0f, 1e-5f);
  // Any count, even ones, ends on the end value and stays within start..end.
  for (float flashes : {1.0f, 2.0f, 4.0f, 5.0f, 1.70158f}) {
    SCOPED_TRACE(flashes);
    EXPECT_EQ(Evaluate(Ease::Flash, 1.0f, flashes), 1.0f);
    // Just before the end the value must already be close to 1, so a curve that jumps there at the
    // last moment fails.
    EXPECT_GT(Evaluate(Ease::Flash, 0.999f, flashes), 0.98f);
    for (int i = 0; i <= 200; ++i) {
      const float v = Evaluate(Ease::Flash, i / 200.0f, flashes);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  // Five legs last 0.2 each, so 0.4 closes the second leg, back at the start.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, 5.0f), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace ink
