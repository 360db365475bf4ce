/*
 * Poses a hanging arm, asks the solver for new bone rotations and works out where the joints would
 * end up. The solver returns rotations rather than positions, so the reach tests pass its result
 * through Apply before measuring lengths, directions and distance to the target. The weight test
 * compares the rotations themselves.
 */
#include "engine/animation/two_bone_ik.hpp"

#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "pose_fixture.hpp"

namespace ink {
namespace {

// A right arm hanging down from a shoulder at (0.2, 1.5, 0): upper arm 0.3, forearm 0.28, with
// the bones' own rotations tilted so that the solver must keep them, not assume identity.
TwoBoneIkInput HangingArm(glm::vec3 target) {
  return {.upper = {0.2f, 1.5f, 0},
          .middle = {0.2f, 1.2f, 0},
          .end = {0.2f, 0.92f, 0},
          .upperRotation = test::AboutZ(180),
          .middleRotation = test::AboutZ(175),
          .endRotation = test::AboutY(20),
          .target = target,
          .bendHint = {0.2f, 1.2f, -0.5f}};
}

// The shoulder is left out because it is the fixed point that the other two joints turn about.
struct Chain {
  glm::vec3 middle, end;
};

// Where the joints go when the bones turn from the input rotations to the solved ones.
Chain Apply(const TwoBoneIkInput& in, const TwoBoneIkResult& r) {
  // Multiplying the new rotation by the inverse of the old one leaves just the turn between them.
  // Offsets between joints can then be turned directly, whatever tilt the bones started with.
  const glm::quat upperTurn = r.upperRotation * glm::inverse(in.upperRotation);
  const glm::quat middleTurn = r.middleRotation * glm::inverse(in.middleRotation);
  const glm::vec3 middle = in.upper + upperTurn * (in.middle - in.upper);
  return {middle, middle + middleTurn * (in.end - in.middle)};
}

TEST(TwoBoneIk, ReachesTargetsWithinReach) {
  // The targets lie between about 0.32 and 0.51 from the shoulder, inside the reach of 0.3 + 0.28
  // = 0.58. The fourth is straight below it, along the arm, so only the hint can say which way the
  // elbow goes.
  const glm::vec3 targets[] = {{0.5f, 1.3f, 0.2f},
                               {0.2f, 1.5f, 0.35f},
                               {-0.1f, 1.1f, 0.1f},
                               {0.2f, 1.0f, 0.0f},
                               {0.25f, 1.6f, -0.3f}};
  for (const glm::vec3& target : targets) {
    SCOPED_TRACE(testing::Message() << target.x << " " << target.y << " " << target.z);
    const TwoBoneIkInput in = HangingArm(target);
    const TwoBoneIkResult r = SolveTwoBoneIk(in);
    EXPECT_TRUE(r.reached);
    const Chain c = Apply(in, r);
    EXPECT_LT(glm::length(c.end - target), 0.01f);
    // The bones keep their lengths and the elbow bends towards the hint (behind, -z).
    EXPECT_NEAR(glm::length(c.middle - in.upper), 0.3f, 1e-4f);
    EXPECT_NEAR(glm::length(c.end - c.middle), 0.28f, 1e-4f);
    const glm::vec3 line = glm::normalize(target - in.upper);
    // Taking away the part along the shoulder-to-target line leaves the sideways offset. A
    // positive dot product with the hint's own offset means that both lie on the same side.
    const glm::vec3 elbowOut = (c.middle - in.upper) - line * glm::dot(c.middle - in.upper, line);
    const glm::vec3 hintOut =
        (in.bendHint - in.upper) - line * glm::dot(in.bendHint - in.upper, line);
    EXPECT_GT(glm::dot(elbowOut, hintOut), 0.0f);
  }
}

TEST(TwoBoneIk, WeightBlendsHalfway) {
  const TwoBoneIkInput full = HangingArm({0.5f, 1.3f, 0.2f});
  TwoBoneIkInput half = full;
  half.weight = 0.5f;
  half.targetRotation = test::AboutY(100);
  TwoBoneIkInput none = full;
  none.weight = 0.0f;
  const TwoBoneIkResult r1 = SolveTwoBoneIk(full), rHalf = SolveTwoBoneIk(half);
  for (auto [from, solved, blended] :
       {std::tuple{full.upperRotation, r1.upperRotation, rHalf.upperRotation},
        std::tuple{full.middleRotation, r1.middleRotation, rHalf.middleRotation}}) {
    // Half the angle from the start could also be met by a rotation off the path, so the angle to
    // the solved end is checked as well.
    EXPECT_NEAR(Angle(from, blended), Angle(from, solved) / 2, 0.05f);
    EXPECT_NEAR(Angle(blended, solved), Angle(from, solved) / 2, 0.05f);
  }
  // The hand turns halfway to its target rotation.
  EXPECT_TRUE(test::SameRotation(rHalf.endRotation, test::AboutY(60)));
  const TwoBoneIkResult r0 = SolveTwoBoneIk(none);
  EXPECT_TRUE(test::SameRotation(r0.upperRotation, full.upperRotation));
  EXPECT_TRUE(test::SameRotation(r0.endRotation, full.endRotation));
}

TEST(TwoBoneIk, OutOfReachStraightensTowardsTheTarget) {
  for (const glm::vec3& target : {glm::vec3(2, 1.5f, 0), glm::vec3(0.2f, 3, 0.1f)}) {
    const TwoBoneIkInput in = HangingArm(target);
    const TwoBoneIkResult r = SolveTwoBoneIk(in);
    EXPECT_FALSE(r.reached);
    const Chain c = Apply(in, r);
    const glm::vec3 towards = glm::normalize(target - in.upper);
    // A straight arm is 0.3 + 0.28 = 0.58 long, and both elbow and hand must lie in the target's
    // direction.
    EXPECT_NEAR(glm::length(c.end - in.upper), 0.58f, 1e-4f);
    EXPECT_LT(Angle(c.end - in.upper, towards), 0.1f);
    EXPECT_LT(Angle(c.middle - in.upper, towards), 0.1f);
  }
}

}  // namespace
}  // namespace ink
