/*
 * Blends small three-bone poses and compares the result with values worked out by hand. BlendPoses
 * averages weighted inputs bone by bone into a buffer the caller has sized, with a rest pose
 * standing in where the weights add up to too little. OverlayPose instead changes an existing pose
 * in place, moving it towards a layer. In both, a mask scales the weight per bone.
 */
#include "engine/animation/blending.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/math.hpp"
#include "pose_fixture.hpp"

namespace ink {
namespace {

using test::AboutY;
using test::SameRotation;

// All three bones are alike, so a difference between bones in a result can come only from a mask
// or the rest pose.
std::vector<BoneTransform> Pose(glm::vec3 translation, glm::quat rotation, glm::vec3 scale) {
  return std::vector<BoneTransform>(3, BoneTransform{translation, rotation, scale});
}

TEST(BlendPoses, WeightsAreNormalised) {
  const auto a = Pose({0, 0, 0}, AboutY(0), {1, 1, 1});
  const auto b = Pose({4, 0, 0}, AboutY(80), {3, 3, 3});
  const std::vector<BoneTransform> rest(3);
  struct Case {
    float wa, wb, share;  // share of b in the result
  };
  // The share is wb / (wa + wb): weights 1 and 3 give 0.75, so translation 3, scale 2.5 and about
  // 60 degrees. The pair 0.2 and 0.2 must give the same result as 1 and 1.
  for (const Case& c : {Case{1, 1, 0.5f}, Case{1, 3, 0.75f}, Case{0.2f, 0.2f, 0.5f},
                        Case{0, 2, 1.0f}, Case{2, 0, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.wa << " / " << c.wb);
    const BlendInput inputs[] = {{a, c.wa}, {b, c.wb}};
    std::vector<BoneTransform> out(3);
    BlendPoses(inputs, rest, out);
    EXPECT_TRUE(Approximately(out[1].translation, glm::vec3(4 * c.share, 0, 0)));
    EXPECT_TRUE(Approximately(out[1].scale, glm::vec3(1 + 2 * c.share)));
    // A weighted quaternion average follows the arc closely for a spread this small.
    EXPECT_NEAR(Angle(out[1].rotation, AboutY(0)), 80 * c.share, 1.5f);
  }
}

TEST(BlendPoses, OppositeSignQuaternionsBlendAsTheSameRotation) {
  const auto a = Pose({}, AboutY(30), {1, 1, 1});
  // A quaternion and its negative are the same rotation, but adding them unaligned would cancel to
  // zero, so the blend has to bring the signs together first.
  const auto b = Pose({}, -AboutY(30), {1, 1, 1});
  const auto c = Pose({}, -AboutY(90), {1, 1, 1});
  const std::vector<BoneTransform> rest(3);
  std::vector<BoneTransform> out(3);
  const BlendInput same[] = {{a, 1}, {b, 1}};
  BlendPoses(same, rest, out);
  EXPECT_TRUE(SameRotation(out[0].rotation, AboutY(30)));
  const BlendInput spread[] = {{a, 1}, {c, 1}};
  BlendPoses(spread, rest, out);
  EXPECT_TRUE(SameRotation(out[0].rotation, AboutY(60)));
}

TEST(BlendPoses, MaskLimitsAnInputToItsBones) {
  const auto base = Pose({1, 0, 0}, AboutY(0), {1, 1, 1});
  const auto upper = Pose({0, 5, 0}, AboutY(90), {1, 1, 1});
  const float mask[] = {0.0f, 1.0f, 0.5f};
  // The mask multiplies the input's weight before each bone is normalised. Bone 2 gets weights 1
  // and 0.5, so the shares are 2/3 and 1/3, and y becomes 5/3.
  const BlendInput inputs[] = {{base, 1}, {upper, 1, mask}};
  const std::vector<BoneTransform> rest(3);
  std::vector<BoneTransform> out(3);
  BlendPoses(inputs, rest, out);
  EXPECT_TRUE(Approximately(out[0].translation, {1, 0, 0}));
  EXPECT_TRUE(Approximately(out[1].translation, {0.5f, 2.5f, 0}));
  EXPECT_TRUE(Approximately(out[2].translation, {2.0f / 3.0f, 5.0f / 3.0f, 0}));
}

TEST(BlendPoses, NoWeightFallsBackToTheRestPose) {
  const Skeleton s = test::ThreeBoneChain();
  const auto a = Pose({7, 7, 7}, AboutY(45), {2, 2, 2});
  std::vector<BoneTransform> out(3);
  const BlendInput none[] = {{a, 0}};
  BlendPoses(none, s.bindPose, out);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(Approximately(out[i].translation, s.bindPose[i].translation));
  // A small weight still counts, topped up by the rest pose.
  const BlendInput small[] = {{a, kBlendWeightThreshold / 2}};
  BlendPoses(small, s.bindPose, out);
  // Half the threshold counts as half a pose, and the rest pose supplies the other half: 7 * 0.5 =
  // 3.5. Plain normalising would raise the tiny weight to a full 7.
  EXPECT_TRUE(Approximately(out[0].translation, glm::vec3(3.5f)));
}

TEST(OverlayPose, ReplacesByWeightTimesMask) {
  auto pose = Pose({0, 0, 0}, AboutY(0), {1, 1, 1});
  const auto layer = Pose({2, 0, 0}, AboutY(90), {1, 1, 1});
  const float mask[] = {1.0f, 0.0f, 1.0f};
  // Bones 0 and 2 move by 0.5 * 1, halfway to the layer, and bone 1 by 0.5 * 0, not at all.
  OverlayPose(pose, layer, 0.5f, mask);
  EXPECT_TRUE(Approximately(pose[0].translation, {1, 0, 0}));
  EXPECT_TRUE(SameRotation(pose[0].rotation, AboutY(45)));
  EXPECT_TRUE(Approximately(pose[1].translation, {0, 0, 0}));
  // Without a mask the weight applies to every bone, so weight 1 replaces bone 1, which the masked
  // call had left at zero.
  OverlayPose(pose, layer, 1.0f);
  EXPECT_TRUE(Approximately(pose[1].translation, {2, 0, 0}));
}

}  // namespace
}  // namespace ink
