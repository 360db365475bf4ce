#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/math/math.hpp"

namespace ink {
namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_LT(glm::length(a - b), tol)
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // (90, 90, 0): x first tips forward (+z) down to -y... then y turns; worked by hand:
  // z-axis: Rx(90) takes (0,0,1) to (0,-1,0); Ry(90) keeps it. x-axis: Rx keeps (1,0,0),
  // Ry(90) takes it to (0,0,-1).
  const glm::quat q = EulerToQuat({90, 90, 0});
  ExpectVec(q * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectVec(q * glm::vec3(1, 0, 0), {0, 0, -1});
  // (0, 90, 90): Rz(90) takes x to y; Ry keeps y. So x ends at +y.
  ExpectVec(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // Blade tilt used by the weapon: (50, 90, 0) sends up (0,1,0) to (sin50 * 1, cos50, 0)
  // rotated by y 90: Rx(50)(0,1,0) = (0, cos50, sin50); Ry(90)(x,y,z) = (z, y, -x).
  const float s = std::sin(glm::radians(50.0f)), c = std::cos(glm::radians(50.0f));
  ExpectVec(EulerToQuat({50, 90, 0}) * glm::vec3(0, 1, 0), {s, c, 0});
}

TEST(MathTest, EulerRoundTrips) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(50, 270, 0), glm::vec3(300, 45, 180),
                      glm::vec3(0, 359, 1)}) {
    const glm::quat q = EulerToQuat(e);
    EXPECT_LT(Angle(EulerToQuat(QuatToEuler(q)), q), 1e-2f);
  }
  ExpectVec(QuatToEuler(EulerToQuat({-90, 0, 0})), {270, 0, 0}, 1e-3f);
}

TEST(MathTest, LookRotationFacesForwardWithUpKept) {
  const glm::quat q = LookRotation({1, 0, 0});
  ExpectVec(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectVec(q * glm::vec3(0, 1, 0), {0, 1, 0});
  ExpectVec(QuatToEuler(q), {0, 90, 0}, 1e-3f);
  EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
  ExpectVec(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});  // up parallel
}

TEST(MathTest, InterpolationAndTurning) {
  const glm::quat a(1, 0, 0, 0), b = EulerToQuat({0, 90, 0});
  EXPECT_NEAR(Angle(a, Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, Nlerp(a, b, 1.0f)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, RotateTowards(a, b, 200.0f)), 90.0f, 1e-3f);
  EXPECT_TRUE(Approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000009f)));
  EXPECT_FALSE(Approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.00002f)));
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
  float x = 0, v = 0;
  float prev = 0;
  for (int i = 0; i < 240; ++i) {
    x = SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 10.0f);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-2f);
  glm::vec3 p(0), pv(0);
  for (int i = 0; i < 240; ++i) p = SmoothDamp(p, glm::vec3(0, 0, 5), pv, 0.2f, 1.0f / 60.0f);
  ExpectVec(p, {0, 0, 5}, 1e-2f);
}

}  // namespace
}  // namespace ink
